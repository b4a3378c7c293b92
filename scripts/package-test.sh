#!/usr/bin/env bash
# Builds the Debian package and tries it the way a user gets it: lintian must find no error,
# the package installs with apt-get, the installed miotlarz-cli scans a small folder with the
# installed mask lists, and after remove and purge no file of the package is left.
#
# For a scratch Debian 12 machine: it runs as root and installs and removes the package
# "miotlarz" system-wide (one installed before is purged first). It reads no input and can be
# run again at any time.
#
# usage: scripts/package-test.sh [BUILD-DIR]
#   BUILD-DIR  the build folder to package (default build-package/, configured here for /usr
#              without the tests when it does not exist yet)
set -euo pipefail
cd "$(dirname "$0")/.."
exec < /dev/null
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8

build=${1:-build-package}
started=$SECONDS
step() { printf '\n== %s (%ds)\n' "$*" $((SECONDS - started)); }
die() { echo "package-test: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || die "run as root: the package is installed and removed system-wide"

# Whether dpkg knows the package in any state: installed, or removed with its settings kept.
known() { dpkg-query -W -f='${db:Status-Abbrev}' miotlarz 2> /dev/null | grep -q '^.[^n]'; }

installed=no
work=$(mktemp -d /tmp/miotlarz-package-test.XXXXXX)
finish() {
  status=$?
  if [ "$installed" = yes ] && known; then
    echo "package-test: purging the package after the failure" >&2
    dpkg --purge miotlarz > /dev/null || true
  fi
  rm -rf "$work"
  exit $status
}
trap finish EXIT

step "Packages the build and the checks need"
bash scripts/install-deps.sh

step "Build in $build/"
if [ ! -f "$build/CMakeCache.txt" ]; then
  launchers=()
  command -v ccache > /dev/null &&
    launchers=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  # Debian's own compiler and linker flags, with every hardening feature, as a package built
  # by Debian's tools would have them (CMake takes no CPPFLAGS: they join CXXFLAGS).
  flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
  CXXFLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" LDFLAGS=$(flags LDFLAGS) \
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
      -DMIOTLARZ_BUILD_TESTS=OFF "${launchers[@]}" > /dev/null
fi
cmake --build "$build" -j2

step "cpack -G DEB"
rm -f "$build"/miotlarz_*.deb
(cd "$build" && cpack -G DEB)
debs=("$build"/miotlarz_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || die "expected one miotlarz_*.deb in $build/"
# apt-get reads the file as its own unprivileged user, so it goes where that user may read it.
chmod 0755 "$work"
deb=$work/$(basename "${debs[0]}")
cp "${debs[0]}" "$deb"
chmod 0644 "$deb"
dpkg-deb --info "$deb"

step "lintian"
# As an unprivileged user, as lintian asks.
(cd "$work" && setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env \
  lintian --display-info --fail-on error "$deb")

step "appstreamcli validate-tree on the package's files"
mkdir "$work/tree"
dpkg-deb --extract "$deb" "$work/tree"
appstreamcli validate-tree --no-net "$work/tree"

step "Install"
if known; then
  echo "miotlarz is installed already: purging it first"
  apt-get purge -y miotlarz
fi
installed=yes
# Recommended packages (the Wayland platform plugin, systemd) are left out: they are not
# needed here and would stay behind.
apt-get install -y --no-install-recommends "$deb"
dpkg-query -W -f='${Status} ${Version}\n' miotlarz

step "The installed miotlarz-cli scans a folder"
fixture=$work/fixture
home=$work/home
mkdir -p "$fixture/sub" "$home"
printf 'one\n' > "$fixture/notatki.tmp"
printf 'two\n' > "$fixture/sub/kopia.tmp"
printf 'kept\n' > "$fixture/raport.txt"
# Only the installed program and its data: a clean environment with the home and the base
# folders in the scratch folder, no MIOTLARZ_HOME.
env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" \
  XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" LC_ALL=C.UTF-8 \
  /usr/bin/miotlarz-cli scan --mode Mniej_bezp "$fixture" > "$work/found" 2> "$work/scan-errors" ||
  { cat "$work/scan-errors" >&2; die "miotlarz-cli scan failed"; }
cat "$work/found" "$work/scan-errors"
printf '%s\n' "$fixture/notatki.tmp" "$fixture/sub/kopia.tmp" | sort > "$work/expected"
sort "$work/found" | diff -u "$work/expected" - ||
  die "the scan should list exactly the two .tmp files"

step "Remove and purge"
dpkg -L miotlarz > "$work/files"
apt-get remove -y miotlarz
# Without settings files of its own the package is gone after the removal already; apt-get
# purges only what dpkg still knows.
if known; then apt-get purge -y miotlarz; else echo "nothing left to purge"; fi
known && die "dpkg still knows miotlarz after the purge"
installed=no
# Every file and link of the package must be gone; a folder may stay only when another package
# owns it too or something else lies in it.
left=()
while IFS= read -r path; do
  [ "$path" = "/." ] && continue
  if [ -L "$path" ]; then
    left+=("$path")
  elif [ -d "$path" ]; then
    if [ -z "$(ls -A "$path")" ] && ! dpkg -S "$path" > /dev/null 2>&1; then left+=("$path/"); fi
  elif [ -e "$path" ]; then
    left+=("$path")
  fi
done < "$work/files"
[ ${#left[@]} -eq 0 ] || { printf '  %s\n' "${left[@]}" >&2; die "left behind after the purge (above)"; }
echo "none of the package's $(grep -c . "$work/files") paths is left"

step "Done"
