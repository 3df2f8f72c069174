#!/usr/bin/env bash
# The build's installation of the bundled definition file keeps the player's [SETUP].
# usage: install_ini_test.sh INSTALL_TOOL
set -euo pipefail
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '[GAMES]\nITEM1=G,Old\n' > "$dir/bundled.INI"
# A first install copies the bundled file.
"$tool" "$dir/bundled.INI" "$dir/davav.INI"
cmp "$dir/bundled.INI" "$dir/davav.INI"
# The player's run wrote its settings; the bundled games then changed.
printf '[GAMES]\nITEM1=G,Old\n[SETUP]\nGAME=401\nCARD=802\nBACK=503\nPOSITION=-4,-4,800,600\n' \
    > "$dir/davav.INI"
printf '[GAMES]\nITEM1=G,New\nITEM2=G,Old\n[SETUP]\nGAME=402\n' > "$dir/bundled.INI"
"$tool" "$dir/bundled.INI" "$dir/davav.INI"
expected=$'[GAMES]\nITEM1=G,New\nITEM2=G,Old\n[SETUP]\nGAME=401\nCARD=802\nBACK=503\nPOSITION=-4,-4,800,600'
[ "$(cat "$dir/davav.INI")" = "$expected" ] || { echo "merged file:"; cat "$dir/davav.INI"; exit 1; }
# Nothing changed: the file is left alone.
touch -d '2001-01-01' "$dir/davav.INI"
"$tool" "$dir/bundled.INI" "$dir/davav.INI"
[ "$(stat -c %Y "$dir/davav.INI")" = "$(date -d '2001-01-01' +%s)" ]
# A missing bundled file is an error and leaves the installed one whole.
if "$tool" "$dir/none.INI" "$dir/davav.INI" 2>/dev/null; then exit 1; fi
[ "$(cat "$dir/davav.INI")" = "$expected" ]
echo ok
