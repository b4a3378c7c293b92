#!/usr/bin/env bash
# Makes docs/screenshot.png: the main window after a scan of a small folder of leftovers, on a
# virtual X display, for a fresh account (its home, settings and data in a scratch folder), so
# nothing of whoever runs it shows. Installs the display and the grabber when missing, builds
# the program when needed.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

if [ "${1:-}" != --on-display ]; then
  bash scripts/install-deps.sh xvfb xauth x11-utils xdotool imagemagick qt6-qpa-plugins
  [ -x build/program/miotlarz ] || bash scripts/build.sh --target miotlarz miotlarz_data
  exec xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" bash "$0" --on-display
fi

# ---- on the virtual display ----------------------------------------------------------------
scratch=$(mktemp -d -t miotlarz-demo.XXXXXX)
program_pid=
cleanup() {
  if [ -n "$program_pid" ]; then
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# The home folder is the scratch folder itself, so the paths in the list stay short.
export HOME=$scratch
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
export XDG_RUNTIME_DIR=$scratch/.run
export MIOTLARZ_HOME=$repo/build/program
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export QT_QPA_PLATFORM=xcb
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# What a home folder collects: thumbnail caches, Python byte code, a font cache, help indexes
# and an audio editor's peak files next to documents that stay.
folder=$HOME/Dokumenty
mkdir -p "$folder/zdjęcia/wakacje" "$folder/projekt/__pycache__" "$folder/projekt/.cache" "$folder/muzyka"
put() { head -c "$2" /dev/urandom > "$folder/$1"; }
put zdjęcia/Thumbs.db 183296
put zdjęcia/wakacje/Thumbs.db 96768
put zdjęcia/wakacje/.DS_Store 6148
put zdjęcia/wakacje/ZbThumbnail.info 412
put projekt/__pycache__/main.cpython-311.pyc 14207
put projekt/__pycache__/raport.cpython-311.pyc 8803
put projekt/.cache/9f2c1a-le64.cache-7 31544
put projekt/pomoc.gid 2720
put muzyka/nagranie.reapeaks 524288
put muzyka/nagranie.pek 65536
put zdjęcia/wakacje/plaża.jpg 1843200
put projekt/main.py 4096
put projekt/raport.odt 22170
put muzyka/nagranie.flac 3145728

build/program/miotlarz "$folder" > "$scratch/.program.log" 2>&1 &
program_pid=$!

# The main window, once it is shown; the scan of a folder this small is over a moment later.
window=
for _ in $(seq 1 100); do
  window=$(xwininfo -root -tree | awk '/"[^"]*Miotlarz 9\.0 Professional/ && / [0-9]+x[0-9]+\+/ { print $1; exit }')
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "the main window did not appear; the program said:" >&2
  cat "$scratch/.program.log" >&2
  exit 1
fi
sleep 3
# The folder tree opens on the system's root folders, which say nothing about the program: a
# click on the root's arrow folds them away. A click on the fourth hit shows its details and
# risk alert; the pointer then leaves the window.
xdotool mousemove --window "$window" 17 43 click 1 \
  mousemove --window "$window" 420 109 click 1 mousemove 0 0
sleep 0.5

mkdir -p docs
import -window "$window" -strip -define png:compression-level=9 png8:docs/screenshot.png.tmp
mv docs/screenshot.png.tmp docs/screenshot.png
echo "docs/screenshot.png: $(identify -format '%wx%h' docs/screenshot.png), $(stat -c %s docs/screenshot.png) bytes"
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=
