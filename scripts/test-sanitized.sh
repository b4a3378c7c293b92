#!/usr/bin/env bash
# Builds the whole project once more with the address and undefined-behaviour sanitizers
# (MIOTLARZ_SANITIZE) and runs the test suite there, window tests included. -O1 -g1 keeps
# the instrumented build and its runs quick while the reports still point at lines.
# The fuzzing drivers are left out: the first build already runs them sanitized.
#
#   scripts/test-sanitized.sh [GENERATOR]   (default Ninja, into build-asan/; any other
#                                            generator into build-asan-<generator>/)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

generator=${1:-Ninja}
folder=build-asan
[ "$generator" != Ninja ] && folder=build-asan-$(echo "$generator" | tr 'A-Z ' 'a-z-')
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$folder" -G "$generator" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
  -DMIOTLARZ_SANITIZE=ON "${launcher[@]}" > /dev/null
cmake --build "$folder" -j "$(nproc)" < /dev/null
ctest --test-dir "$folder" --output-on-failure -j "$(nproc)" -E '_fuzz$' < /dev/null
