#!/usr/bin/env bash
# Builds the whole project once more into build-asan/ with the address and undefined-behaviour
# sanitizers (MIOTLARZ_SANITIZE) and runs the test suite there, window tests included. -O1
# keeps the instrumented build and its runs quick while the reports still point at lines.
# The fuzzing drivers are left out: the first build already runs them sanitized.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG" \
  -DMIOTLARZ_SANITIZE=ON "${launcher[@]}" > /dev/null
cmake --build build-asan -j2 < /dev/null
ctest --test-dir build-asan --output-on-failure -j2 -E '_fuzz$' < /dev/null
