#!/bin/sh
# The installed program. `cmake --install` into a staging folder (DESTDIR) with the prefix
# /usr, so the program runs from another place than the one it was configured for; the layout
# it makes; then the installed miotlarz started by fresh accounts (HOME and the XDG folders in
# a scratch folder, no MIOTLARZ_HOME, the offscreen platform) until it is idle
# (MIOTLARZ_QUIT_WHEN_IDLE=1): the first start makes the per-user program folder from the
# installed data, a second start reuses it without copying, and the installed data, read-only
# as a package leaves it, is never written. When run as root (CI) the installed program is also
# started as the user nobody, and root's own starts prove that the program leaves the installed
# data alone by itself and not because the permissions stop it.
#
# usage: install_test.sh CMAKE BUILD_DIR PROGRAM_DIR SHIPPED_LIST
#   PROGRAM_DIR: the build's program folder; SHIPPED_LIST: the data files the build ships, one
#   path below the data folder a line.
set -eu

cmake=$1 build=$2 program=$3 shipped_list=$4

work=$(mktemp -d)
cleanup() {
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "install test: $*" >&2
    exit 1
}

# ---- the installation and its layout ------------------------------------------------------
DESTDIR="$work/stage" "$cmake" --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; }
prefix=$work/stage/usr
bin=$prefix/bin
data=$prefix/share/miotlarz

for name in miotlarz miotlarz-cli; do
    [ -f "$bin/$name" ] && [ -x "$bin/$name" ] || fail "bin/$name is missing or not executable"
done
for file in "$bin"/*; do
    name=$(basename "$file")
    [ -x "$file" ] && [ -f "$program/$name" ] || fail "bin/$name is none of the built programs"
done

# The data folder holds exactly the shipped data, each file as the build made it.
(cd "$data" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$work/installed.txt"
LC_ALL=C sort "$shipped_list" >"$work/shipped.txt"
diff -u "$work/shipped.txt" "$work/installed.txt" >&2 || fail "share/miotlarz does not hold the shipped data"
while IFS= read -r file; do
    cmp -s "$program/$file" "$data/$file" || fail "share/miotlarz/$file differs from the build's"
done <"$work/shipped.txt"
grep -qx 'Filtry/sygn.dll' "$work/shipped.txt" || fail "no signature among the shipped data"

# The shipped databases carry a publication date; the first show asks for an update once they
# are old, which would stop an unattended start at a message box. Dated today, they are new.
sed -i "s/^data=.*/data=$(date +%Y-%m-%d)/" "$data/Filtry/sygn.dll"
chmod -R a-w "$data"

snapshot_data() {
    (cd "$data" && find . -printf '%p %y %m %i %T@ %s\n' | LC_ALL=C sort &&
        find . -type f -exec sha256sum {} + | LC_ALL=C sort)
}
snapshot_data >"$work/data-before.txt"

# ---- fresh accounts -----------------------------------------------------------------------
# Starts the installed window program for the account in $1 (its home folder) until it is
# idle; as the user $2 when given (through setpriv).
start_program() {
    account=$1
    run_as=${2:-}
    set -- env -i HOME="$account" XDG_CONFIG_HOME="$account/.config" XDG_DATA_HOME="$account/.local/share" \
        XDG_CACHE_HOME="$account/.cache" XDG_RUNTIME_DIR="$account/runtime" PATH=/usr/bin:/bin \
        LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.multimedia*=false' \
        MIOTLARZ_QUIT_WHEN_IDLE=1 timeout 120 "$bin/miotlarz"
    if [ -n "$run_as" ]; then
        set -- setpriv --reuid="$run_as" --regid="$run_as" --clear-groups -- "$@"
    fi
    status=0
    "$@" </dev/null >"$work/program.log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || { cat "$work/program.log" >&2; fail "miotlarz ended with status $status"; }
}

new_account() {
    mkdir -p "$1/runtime"
    chmod 700 "$1/runtime"
}

# The shipped files of the per-user folder with their inode and time: a copy gives new ones.
snapshot_own() {
    (cd "$1" && find . -path ./Kopie -prune -o -path ./Logi -prune -o -type f ! -name monitor.avi \
        -printf '%p %i %T@ %s\n' | LC_ALL=C sort)
}

check_own_folder() {
    own=$1
    [ -f "$own/.dane-programu" ] || fail "no record of the copy in $own"
    while IFS= read -r file; do
        cmp -s "$data/$file" "$own/$file" || fail "$own/$file is not the installed file"
    done <"$work/shipped.txt"
}

# The window's first start put its backup and log folders beside the program's files.
check_first_start() {
    [ -d "$1/Kopie" ] && [ -d "$1/Logi" ] || fail "no backup or log folder beside the program folder in $1"
}

account=$work/accounts/first
new_account "$account"
own=$account/.local/share/Miotlarz
start_program "$account"
check_own_folder "$own"
check_first_start "$own"
[ -f "$account/.config/Kestrava/HKEY_CURRENT_USER.reg" ] || fail "the first start stored no settings"
[ -f "$own/monitor.avi" ] || fail "the program did not write into its own folder"

snapshot_own "$own" >"$work/own-before.txt"
start_program "$account"
snapshot_own "$own" >"$work/own-after.txt"
diff -u "$work/own-before.txt" "$work/own-after.txt" >&2 || fail "the second start copied again"

# The installed command-line tool of another fresh account makes its folder as well.
cli_account=$work/accounts/cli
new_account "$cli_account"
mkdir -p "$work/tree"
: >"$work/tree/a.tmp"
env -i HOME="$cli_account" LC_ALL=C.UTF-8 "$bin/miotlarz-cli" scan --mode Bezpieczny "$work/tree" \
    >"$work/cli.log" 2>&1 || { cat "$work/cli.log" >&2; fail "miotlarz-cli scan failed"; }
check_own_folder "$cli_account/.local/share/Miotlarz"

if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$work" "$work/accounts"
    nobody=$work/accounts/nobody
    new_account "$nobody"
    chown -R 65534:65534 "$nobody"
    start_program "$nobody" 65534
    check_own_folder "$nobody/.local/share/Miotlarz"
    check_first_start "$nobody/.local/share/Miotlarz"
    [ "$(stat -c %u "$nobody/.local/share/Miotlarz/Filtry/sygn.dll")" = 65534 ] ||
        fail "the copy of the user nobody does not belong to nobody"
fi

snapshot_data >"$work/data-after.txt"
diff -u "$work/data-before.txt" "$work/data-after.txt" >&2 || fail "the installed data was written"
echo "install test: passed"
