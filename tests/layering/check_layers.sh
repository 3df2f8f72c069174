#!/usr/bin/env bash
# Checks that calls go one way: every #include of the sources under ROOT (src/, and the
# programs and libraries beside it: tools/, bench/, fuzz/, packaging/, cards/, plugins/)
# names a header that the including folder may use. Prints each include that may not be
# there as FILE:LINE: message, and exits 1 when there is one.
#   check_layers.sh ROOT
#
# Quoted includes, by the folder of the header:
#   app -> draw -> play -> rules -> model -> util, search -> play (search and draw do not
#   use each other); every core folder may use the platform's services (profile, module,
#   gdi and the plain types and key codes); only draw and app use the windowing part of the
#   platform; draw uses the card artwork (cards/), which uses the services and the model's
#   picture grid; the platform uses nothing above it. The program's entry (app/main.cpp)
#   alone includes the Qt backend (platform/qt). The tools, benchmarks and fuzzers, and
#   the packaging's helpers, are programs on the core: every folder below app, the card
#   artwork, and of app only its command numbering (app/commands.h), which the checker
#   shares with the window. A plug-in sees the plug-in contract (include/) alone.
# Angle-bracket includes of Qt (<Q...>, <Qt...>, <qpa/...>) stand only in platform/qt and
# in the program's entry; those of XCB (<xcb/...>) only in platform/qt.
set -uo pipefail
root=${1:?usage: check_layers.sh ROOT}
src=$root/src

# The platform headers that every core folder may use; the rest of platform/ is windowing.
services="platform/types.h platform/profile.h platform/module.h platform/gdi.h platform/keys.h"
# The headers of app/ that the programs on the core may use.
app_for_programs="app/commands.h"
programs="util services model rules play search draw platform cards app-for-programs"

# The folders each folder may include from, besides itself.
allowed() {
    case $1 in
    util) echo "" ;;
    platform) echo "util" ;;
    platform/qt) echo "util platform" ;;
    model) echo "util services" ;;
    rules) echo "util services model" ;;
    play) echo "util services model rules" ;;
    search) echo "util services model rules play" ;;
    draw) echo "util services model rules play platform cards" ;;
    app) echo "util services model rules play search draw platform" ;;
    program) echo "util services model rules play search draw platform app platform/qt" ;;
    cards) echo "util services model" ;;
    tools | bench | fuzz | packaging) echo "$programs" ;;
    plugins) echo "" ;;
    *) echo "?" ;;
    esac
}

# May a file of this folder include Qt's headers, and XCB's?
qt_allowed() { [ "$1" = platform/qt ] || [ "$1" = program ]; }
xcb_allowed() { [ "$1" = platform/qt ]; }

# The folder a source file belongs to, by its path under ROOT.
own_folder() {
    case $1 in
    src/app/main.cpp) echo "program" ;;
    src/platform/qt/*) echo "platform/qt" ;;
    src/*/*) local rest=${1#src/}; echo "${rest%%/*}" ;;
    tools/* | bench/* | fuzz/* | packaging/* | cards/* | plugins/*) echo "${1%%/*}" ;;
    *) echo "?" ;;
    esac
}

# The folder a quoted header belongs to: platform/qt/x.h is platform/qt, rules/x.h is
# rules, cards/x.h is cards; "" for a header of the including folder itself (no folder in
# its name) and for one outside the code's folders (the plug-in contract in include/).
header_folder() {
    case $1 in
    */*) ;;
    *) echo "" ; return ;;
    esac
    if [ -e "$src/$1" ]; then
        case $1 in
        platform/qt/*) echo "platform/qt" ;;
        *) echo "${1%%/*}" ;;
        esac
    elif [ -e "$root/$1" ] && [ "${1%%/*}" = cards ]; then
        echo "cards"
    else
        echo ""
    fi
}

may_include() { # own header target
    local f
    [ "$3" = "$1" ] && return 0
    # Of app, only main.cpp includes the Qt backend.
    [ "$3" = platform/qt ] && [ "$1" = app ] && return 1
    for f in $(allowed "$1"); do
        [ "$f" = "$3" ] && return 0
        if [ "$f" = services ]; then
            for s in $services; do [ "$s" = "$2" ] && return 0; done
        fi
        if [ "$f" = app-for-programs ]; then
            for s in $app_for_programs; do [ "$s" = "$2" ] && return 0; done
        fi
    done
    return 1
}

bad=0
while IFS= read -r file; do
    rel=${file#"$root"/}
    own=$(own_folder "$rel")
    if [ "$own" = "?" ] || [ "$(allowed "$own")" = "?" ]; then
        echo "$file:1: a folder the layering does not know: $rel"
        bad=1
        continue
    fi
    while IFS=: read -r line text; do
        if [[ $text =~ \#[[:space:]]*include[[:space:]]*\"([^\"]*)\" ]]; then
            header=${BASH_REMATCH[1]}
            target=$(header_folder "$header")
            [ -z "$target" ] && continue
            if ! may_include "$own" "$header" "$target"; then
                echo "$file:$line: ${own/program/app/main.cpp} may not include \"$header\""
                bad=1
            fi
        elif [[ $text =~ \#[[:space:]]*include[[:space:]]*\<((Q|qpa/)[^\>]*)\> ]]; then
            qt_allowed "$own" && continue
            echo "$file:$line: ${own/program/app/main.cpp} may not include Qt's <${BASH_REMATCH[1]}>"
            bad=1
        elif [[ $text =~ \#[[:space:]]*include[[:space:]]*\<(xcb/[^\>]*)\> ]]; then
            xcb_allowed "$own" && continue
            echo "$file:$line: ${own/program/app/main.cpp} may not include XCB's <${BASH_REMATCH[1]}>"
            bad=1
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file")
done < <(for d in src tools bench fuzz packaging cards plugins; do
             [ -d "$root/$d" ] && find "$root/$d" -name '*.cpp' -o -name '*.h'
         done | sort)
exit $bad
