#!/usr/bin/env bash
# The link check must fail on a call against the layers: the model's own library links
# alone (its link check is part of the build), and the same objects with one planted file
# that calls play's MoveCards must fail to link, naming the call.
#   plant_upward_call.sh BUILD
set -uo pipefail
build=${1:?usage: plant_upward_call.sh BUILD}
if ! out=$(cmake --build "$build" --target davav_model_links 2>&1); then
    echo "the model's own link check fails: $out"
    exit 1
fi
out=$(cmake --build "$build" --target davav_planted_upward_call 2>&1)
status=$?
if [ $status -eq 0 ] || ! grep -q "undefined reference to .MoveCards" <<<"$out"; then
    echo "the planted upward call was not refused (exit $status):"
    echo "$out"
    exit 1
fi
echo "refused as it should be:"
grep "undefined reference" <<<"$out"
