#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the running program need (xdg-utils
# opens files and folders on the desktop; the tests check desktop entries with
# desktop-file-validate and start them with gio, and run the disk monitor on a private message
# bus with dbus-daemon; the icon is rendered with Qt SVG, the package is built with dpkg-dev
# and checked with lintian, appstreamcli and man), when any is missing.
set -euo pipefail

packages=(
  cmake ninja-build make g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libgl-dev
  zlib1g-dev libdeflate-dev libgtest-dev gzip pigz
  fonts-dejavu-core
  fd-find findutils
  xdg-utils
  desktop-file-utils libglib2.0-bin
  dbus-daemon
  qt6-svg-dev dpkg-dev lintian appstream man-db groff-base
)
# Other scripts name the extra packages they need (scripts/screenshot.sh: a virtual display;
# scripts/fuzz.sh: clang with its libFuzzer and sanitizer runtimes).
packages+=("$@")

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
run_root=()
[ "$(id -u)" -ne 0 ] && run_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${run_root[@]}" apt-get update -qq
"${run_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" < /dev/null
