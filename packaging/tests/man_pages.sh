#!/usr/bin/env bash
# Formats each manual page as groff and man do for the reader, with every warning on; a page
# passes only when neither has anything to say about it.
# usage: man_pages.sh DIR PAGE...
set -uo pipefail
dir=$1
shift
here=$(dirname "$0")
export LC_ALL=C.UTF-8 MANWIDTH=80
failed=0
for page in "$@"; do
  bash "$here/quiet.sh" groff -man -Tutf8 -ww -z "$dir/$page" || failed=1
  # man writes the formatted page to standard output and its warnings to standard error.
  warnings=$(man --warnings -l "$dir/$page" 2>&1 > /dev/null)
  if [ $? -ne 0 ] || [ -n "$warnings" ]; then
    printf '%s\n' "$warnings"
    echo "FAILED: man --warnings -l $page" >&2
    failed=1
  fi
done
exit $failed
