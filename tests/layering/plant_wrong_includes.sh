#!/usr/bin/env bash
# The layering check must fail on every kind of include it forbids: in a copy of the
# sources, each row below plants one line at the top of a file, and each must be reported
# with its file, line and reason.
#   plant_wrong_includes.sh ROOT
set -uo pipefail
root=${1:?usage: plant_wrong_includes.sh ROOT}
check="$(dirname "$0")/check_layers.sh"
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
for d in src tools bench fuzz packaging cards plugins include; do
    [ -d "$root/$d" ] && cp -r "$root/$d" "$copy/$d"
done

# file | planted line | what the check must say
plants=(
    'src/model/table.h|#include "draw/paint.h"|model may not include "draw/paint.h"'
    'src/app/program.cpp|#include "platform/qt/qtbackend.h"|app may not include "platform/qt/qtbackend.h"'
    'src/app/assist.cpp|#include <QApplication>|app may not include Qt'"'"'s <QApplication>'
    'src/draw/paint.cpp|#include <xcb/xcb.h>|draw may not include XCB'"'"'s <xcb/xcb.h>'
    'tools/davav-solve/main.cpp|#include "app/mainwindow.h"|tools may not include "app/mainwindow.h"'
    'bench/bench_play.cpp|#include "platform/qt/qtbackend.h"|bench may not include "platform/qt/qtbackend.h"'
    'fuzz/fuzz_rules.cpp|#include <QWidget>|fuzz may not include Qt'"'"'s <QWidget>'
    'cards/cardart.cpp|#include "draw/paint.h"|cards may not include "draw/paint.h"'
    'plugins/example/rules.cpp|#include "model/card.h"|plugins may not include "model/card.h"'
)
for row in "${plants[@]}"; do
    IFS='|' read -r file line _ <<<"$row"
    sed -i "1i $line" "$copy/$file"
done
out=$(bash "$check" "$copy")
status=$?
missing=0
for row in "${plants[@]}"; do
    IFS='|' read -r file _ said <<<"$row"
    if ! grep -qF "$copy/$file:1: $said" <<<"$out"; then
        echo "not reported: $file: $said"
        missing=1
    fi
done
if [ $status -ne 1 ] || [ $missing -ne 0 ]; then
    echo "the planted includes were not all refused (exit $status): $out"
    exit 1
fi
echo "refused as they should be:"
echo "$out"
