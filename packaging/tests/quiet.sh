#!/usr/bin/env bash
# Runs a checker and passes only when it succeeds and has nothing to say: validators print
# hints and warnings without failing, and those are faults of the checked file too.
set -uo pipefail
output=$("$@" 2>&1)
status=$?
if [ $status -ne 0 ] || [ -n "$output" ]; then
  printf '%s\n' "$output"
  echo "FAILED: $* (exit status $status, output above)" >&2
  exit 1
fi
