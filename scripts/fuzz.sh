#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# in build-clang/ and runs each target over its corpus and regression inputs.
#
#   scripts/fuzz.sh [TARGET...] [-- LIBFUZZER OPTIONS]   (default: every target, -max_total_time=20)
#
# New inputs go to build-clang/tests/fuzz/work/<target>/; a failing input is written to
# build-clang/tests/fuzz/ and belongs, minimized (-minimize_crash=1), in
# tests/fuzz/regressions/<target>/ once the fault is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do targets+=("$1"); shift; done
[ $# -gt 0 ] && shift
options=("$@")
[ ${#options[@]} -eq 0 ] && options=(-max_total_time=20)
[ ${#targets[@]} -eq 0 ] && targets=(line_list profile_files mask_set registry_export identity_list counter_text
                                    database_files backup_archive)

bash scripts/install-deps.sh clang libclang-rt-14-dev
CC=clang CXX=clang++ cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache > /dev/null
for target in "${targets[@]}"; do
  cmake --build build-clang -j2 --target "${target}_fuzz" "${target}_libfuzzer"
  work=build-clang/tests/fuzz/work/$target
  mkdir -p "$work"
  folders=("$work")
  for folder in "build-clang/tests/fuzz/corpus/$target" "tests/fuzz/regressions/$target"; do
    [ -d "$folder" ] && folders+=("$folder")
  done
  ASAN_OPTIONS=detect_leaks=1 build-clang/tests/"${target}_libfuzzer" -max_len=8192 -timeout=25 \
    -artifact_prefix=build-clang/tests/fuzz/ "${options[@]}" "${folders[@]}"
done
