#!/usr/bin/env bash
# Checks that every C++ source and header of the tree is formatted as .clang-format says:
# the files git tracks (every .cpp and .h under the root when it is no git work tree).
# Prints clang-format's complaint for each line that would change and exits 1 when there
# is one.
#   check_format.sh ROOT [CLANG_FORMAT]
set -uo pipefail
root=${1:?usage: check_format.sh ROOT [CLANG_FORMAT]}
format=${2:-clang-format}
cd "$root" || exit 2
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | sort)
fi
if [ ${#files[@]} -eq 0 ]; then
    echo "no sources under $root"
    exit 1
fi
"$format" --dry-run --Werror "${files[@]}"
status=$?
[ $status -eq 0 ] && echo "${#files[@]} files formatted as .clang-format says"
exit $status
