#!/usr/bin/env bash
# The format check must fail on a file that is not formatted: a copy of one source, with
# its first function's body put on the line of its signature, is refused by name.
#   plant_misformatted.sh ROOT [CLANG_FORMAT]
set -uo pipefail
root=${1:?usage: plant_misformatted.sh ROOT [CLANG_FORMAT]}
format=${2:-clang-format}
check="$(dirname "$0")/check_format.sh"
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp "$root/.clang-format" "$copy/"
printf 'int Planted(int a)\n{\n  return a+1;\n}\n' >"$copy/planted.cpp"
out=$(bash "$check" "$copy" "$format" 2>&1)
status=$?
if [ $status -eq 0 ] || ! grep -q 'planted.cpp:' <<<"$out"; then
    echo "the misformatted file was not refused (exit $status): $out"
    exit 1
fi
echo "refused as it should be: $out"
