#!/usr/bin/env bash
# Builds Davav and runs every test: unit, scenario, application, end-to-end and
# a bounded fuzz run. Installs what it needs on a fresh Debian 12 machine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
JOBS=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDAVAV_BENCH=ON
cmake --build build -j "$JOBS"
ctest --test-dir build --output-on-failure -j "$JOBS" 2>&1 | tee build/ctest.log
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' build/ctest.log | tail -n 1)
# The static checks of .clang-tidy over the same build.
bash scripts/tidy.sh build "$JOBS"
# Fuzz targets: clang with libFuzzer, AddressSanitizer and UBSan, in a build of their own.
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
      -DCMAKE_CXX_COMPILER=clang++ -DDAVAV_FUZZ=ON -DDAVAV_QT=OFF
cmake --build build-fuzz -j "$JOBS" --target fuzz_all
bash scripts/fuzz.sh build-fuzz "${DAVAV_FUZZ_SECONDS:-60}"
# The CTest result again, as the last line, after the fuzzers' output.
total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
failed=$(sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/' <<<"$summary")
echo "ctest: $((total - failed)) passed, $failed failed"
