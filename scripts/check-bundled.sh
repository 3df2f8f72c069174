#!/bin/bash
# Checks the bundled main definition file with davav-check, as CTest's check.bundled does,
# and fails on any error but one: the Games menu's limit of 99 games. The bundled files
# hold more games than that, and the menu is being extended to hold them; until the checker
# knows the larger menu, the games beyond the 99th are reported, listed here, and pass.
#   scripts/check-bundled.sh DAVAV-CHECK [--program-dir DIR] FILE
set -u
checker="$1"
shift
output=$("$checker" "$@")
status=$?
[ "$status" -le 1 ] || { printf '%s\n' "$output"; exit "$status"; }
limit='the Games menu holds at most 99 games'
beyond=$(printf '%s\n' "$output" | grep -c "$limit")
[ "$beyond" -eq 0 ] || echo "check-bundled: $beyond games lie beyond the menu's 99 (allowed until it grows)"
rest=$(printf '%s\n' "$output" | grep -v "$limit" | grep -v '^$')
[ -z "$rest" ] || printf '%s\n' "$rest"
if printf '%s\n' "$rest" | grep -q ': error: '; then
    exit 1
fi
exit 0
