#!/usr/bin/env bash
# Runs the static checks of .clang-tidy over every source of a build's compile database
# (the build must exist: cmake writes build/compile_commands.json); fails on any finding.
# Takes a few minutes: it parses every file once more.
#   scripts/tidy.sh [BUILD_DIR] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${2:-$(nproc)}
tidy=$(command -v run-clang-tidy-14 || command -v run-clang-tidy)
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json" >&2; exit 2; }
# Our sources only (the database also holds nothing else today, but a generated file
# would be no concern of these checks). The compilers' own warnings are the build's
# business: -Wno-error keeps them from stopping a check.
status=0
"$tidy" -p "$build" -j "$jobs" -quiet -extra-arg=-Wno-error \
        "$(pwd)/(src|tools|tests|bench|fuzz|cards|plugins|packaging|games)/" \
        >"$build/tidy.log" 2>&1 || status=$?
grep -E "(warning|error):" "$build/tidy.log" | grep -v "warnings generated" | sort -u || true
files=$(grep -c '^clang-tidy' "$build/tidy.log" || true)
echo "clang-tidy: $files files, exit $status"
exit $status
