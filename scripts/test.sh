#!/usr/bin/env bash
# Builds Davav and runs every test: unit, scenario, application, end-to-end and
# a bounded fuzz run. Installs what it needs on a fresh Debian 12 machine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
JOBS=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDAVAV_BENCH=ON
cmake --build build -j "$JOBS"
ctest --test-dir build --output-on-failure -j "$JOBS"
# Fuzz targets: clang with libFuzzer, AddressSanitizer and UBSan, in a build of their own.
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
      -DCMAKE_CXX_COMPILER=clang++ -DDAVAV_FUZZ=ON -DDAVAV_QT=OFF
cmake --build build-fuzz -j "$JOBS" --target fuzz_all
bash scripts/fuzz.sh build-fuzz "${DAVAV_FUZZ_SECONDS:-60}"
