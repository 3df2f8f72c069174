#!/usr/bin/env bash
# Builds Davav and runs every test: unit, scenario, application, end-to-end; the static
# checks; the whole suite once more under AddressSanitizer and UBSan; and a bounded fuzz
# run. Installs what it needs on a fresh Debian 12 machine. DAVAV_JOBS sets how many jobs
# build and test at once (all cores by default), DAVAV_FUZZ_SECONDS how long each fuzz
# target runs (60).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
JOBS=${DAVAV_JOBS:-$(nproc)}

# Prints "P passed, F failed" from a CTest log.
passed() {
    local line total failed
    line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$1" | tail -n 1)
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
    failed=$(sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/' <<<"$line")
    echo "$((total - failed)) passed, $failed failed"
}

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDAVAV_BENCH=ON
cmake --build build -j "$JOBS"
ctest --test-dir build --output-on-failure -j "$JOBS" 2>&1 | tee build/ctest.log
# The static checks of .clang-tidy over the same build.
bash scripts/tidy.sh build "$JOBS"

# The whole suite again, built with AddressSanitizer and UBSan: the first report of
# either ends the program that made it, and so fails its test. LeakSanitizer reports
# leaks at exit; only leaks inside the libraries we use are suppressed, by name.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DDAVAV_SANITIZE=ON
cmake --build build-sanitize -j "$JOBS"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$(pwd)/tests/sanitizers/lsan.supp
ctest --test-dir build-sanitize --output-on-failure -j "$JOBS" 2>&1 | tee build-sanitize/ctest.log
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

# Fuzz targets: clang with libFuzzer, AddressSanitizer and UBSan, in a build of their own.
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
      -DCMAKE_CXX_COMPILER=clang++ -DDAVAV_FUZZ=ON -DDAVAV_QT=OFF
cmake --build build-fuzz -j "$JOBS" --target fuzz_all
bash scripts/fuzz.sh build-fuzz "${DAVAV_FUZZ_SECONDS:-60}"
# The CTest results again, as the last lines, after the fuzzers' output.
echo "ctest under sanitizers: $(passed build-sanitize/ctest.log)"
echo "ctest: $(passed build/ctest.log)"
