#!/bin/bash
# Writes docs/games.md: every game of the Games menu, family by family, with what the
# solver makes of its deals 1..200 (solved, proven unsolvable, gave up within the bound).
#
#   scripts/games-table.sh [--build DIR] [--positions N] [--deals A-B] [--out FILE]
#
# The games are read from the menu of games/davav.INI (its [GAMES] items and their
# submenus, in menu order) and solved with DIR/bin/davav-solve over the definition files
# installed in DIR/bin. The defaults: DIR build, 100000 positions a deal, deals 1-200,
# docs/games.md. davav-solve uses every core.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
positions=100000
deals=1-200
out="$root/docs/games.md"
while [ $# -gt 0 ]; do
    case "$1" in
    --build) build=$2; shift 2 ;;
    --positions) positions=$2; shift 2 ;;
    --deals) deals=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--positions N] [--deals A-B] [--out FILE]" >&2; exit 2 ;;
    esac
done
solve="$build/bin/davav-solve"
ini="$build/bin/davav.INI"
[ -x "$solve" ] || { echo "$0: no $solve: build first" >&2; exit 2; }
[ -f "$ini" ] || { echo "$0: no $ini: build first" >&2; exit 2; }

# Why the solver wins none of the deals of a game, where it does not: the row says so.
# (The script adds what a ten times larger bound makes of the first twenty deals.)
spider="Spider's cards go home only as whole runs from king to ace, built in suit over"
spider+=" hundreds of moves; the solver's measure of progress sees little of that, and the"
spider+=" stock keeps it from proving deals lost."
declare -A why=(
    ["Spider"]=$spider
    ["Relaxed Spider"]=$spider
    ["Spider (Two Suits)"]=$spider
    ["Spiderette"]=$spider
    ["Will o' the Wisp"]=$spider
    ["Simple Simon"]="No stock, but cards go home only as whole runs in suit from king to ace:"`
        `" the solver's measure of progress sees little of them."
    ["Sixty Thieves"]="Three decks, twelve foundations and 96 stock cards: a deal takes far"`
        `" longer than the bound."
    ["Chameleon"]="One pass through the stock with three tableau piles: few deals come out,"`
        `" and the 36 stock cards keep the solver from proving the others lost."
    ["Auld Lang Syne"]="The player chooses only when to deal and which foundation takes a"`
        `" card; the game is seldom won, and many deals are proven lost."
    ["Tam O'Shanter"]="Auld Lang Syne without the aces dealt out: hardly ever won; most deals"`
        `" are proven lost."
    ["Lady Betty"]="Every stock card may go onto any of six waste piles: the tree is too wide"`
        `" for the bound, though a player who plans the whole deal wins often."
    ["Strategy"]="Every stock card may go onto any of eight waste piles and nothing goes home"`
        `" before the stock is empty: the tree is too wide for the bound."
)

# ITEMn values of one section of the main file, in order ("G,&Name" or "S,Name").
items() {
    awk -v section="$1" '
        /^\[/ { reading = ($0 == "[" section "]"); next }
        reading && /^ITEM[0-9]+=/ {
            n = substr($0, 5, index($0, "=") - 5)
            value[n] = substr($0, index($0, "=") + 1)
        }
        END { for (n = 1; n in value; ++n) print value[n] }' "$root/games/davav.INI"
}

# The games of a menu section, depth first, each as "family<TAB>game".
games_of() {
    local section=$1 family=$2 item type label
    while IFS= read -r item; do
        type=${item%%,*}
        label=${item#*,}
        label=${label/&/}
        case "$type" in
        G | g) printf '%s\t%s\n' "$family" "$label" ;;
        S | s) games_of "$label" "$label" ;;
        esac
    done < <(items "$section")
}

mapfile -t rows < <(games_of GAMES "Bundled games")
{
    echo "# The games and what the solver makes of them"
    echo
    echo "Every game of the Games menu, family by family, with the results of \`davav-solve\` over"
    echo "deals $deals, at most $positions positions a deal (\`--positions $positions\`). *Solved*:"
    echo "the solver found a winning sequence of moves; *unsolvable*: it searched every position"
    echo "the deal can reach and none is won; *gave up*: it met $positions positions without an"
    echo "answer. The solver sees the face-down cards, so a deal it solves is winnable, and one it"
    echo "proves unsolvable is lost whatever the player does; a deal it gives up on may be either."
    echo "Written by \`scripts/games-table.sh\` from the solver's output."
    family=""
    for row in "${rows[@]}"; do
        f=${row%%$'\t'*}
        game=${row#*$'\t'}
        if [ "$f" != "$family" ]; then
            family=$f
            echo
            echo "## $family"
            echo
            echo "| Game | Solved | Unsolvable | Gave up | Median seconds | Note |"
            echo "|---|---:|---:|---:|---:|---|"
        fi
        summary=$("$solve" --ini "$ini" --game "$game" --deals "$deals" --positions "$positions" |
                  tail -n 1)
        # "200 deals: 137 solved (68.5%), 0 unsolvable (0.0%), 63 gave up (31.5%); median 0.119 s; ..."
        read -r solved unsolvable gaveup median < <(echo "$summary" |
            sed -E 's/^[0-9]+ deals: ([0-9]+) solved[^,]*, ([0-9]+) unsolvable[^,]*, ([0-9]+) gave up[^;]*; median ([0-9.]+) s.*/\1 \2 \3 \4/')
        note=${why[$game]:-}
        if [ "$solved" -eq 0 ]; then
            wider=$((positions * 10))
            more=$("$solve" --ini "$ini" --game "$game" --deals 1-20 --positions "$wider" |
                   tail -n 1 | sed -E 's/^20 deals: ([0-9]+) solved[^,]*, ([0-9]+) unsolvable[^,]*, ([0-9]+) gave up.*/\1 solved, \2 unsolvable, \3 gave up/')
            note+=" At $wider positions, deals 1-20: $more."
        fi
        echo "| $game | $solved | $unsolvable | $gaveup | $median | ${note# } |"
        echo "$game: $summary" >&2
    done
} > "$out.part"
mv "$out.part" "$out"
