#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time each; fails on any finding.
# usage: scripts/fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
dir=${1:-build-fuzz}
secs=${2:-60}
status=0
for f in "$dir"/fuzz/fuzz_*; do
    [ -x "$f" ] || continue
    name=$(basename "$f")
    corpus="$dir/corpus-$name"
    mkdir -p "$corpus"
    seeds="fuzz/seeds/${name#fuzz_}"
    echo "== $name for ${secs}s"
    if ! "$f" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
         -artifact_prefix="$dir/" "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ); then
        echo "$name: finding" >&2
        status=1
    fi
done
exit $status
