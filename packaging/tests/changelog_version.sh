#!/usr/bin/env bash
# The newest entry of the package's changelog names the version the package is built with,
# so a new version cannot ship with the previous one's changelog.
# usage: changelog_version.sh CHANGELOG VERSION-REVISION
set -euo pipefail
found=$(dpkg-parsechangelog -l "$1" -S Version)
if [ "$found" != "$2" ]; then
  echo "the changelog's newest entry is $found, the package is $2: add an entry for $2" >&2
  exit 1
fi
