#!/usr/bin/env bash
# Checks that includes between the folders of src/ run the allowed way.
#
# The layers, lowest first: engine and input_audio (the shell, devices, drawing,
# input and sound), replay (recording and replaying frames), world (the
# planet), actors (what moves on it), screens (what the player sees, tying the
# others together). A layer knows the layers below it and nothing above:
#   - engine and input_audio never include replay, world, actors or screens;
#     the entry point, src/engine/main.cpp, is the one file that knows every
#     layer, since it hands the shell its first screen.
#   - replay never includes world, actors or screens.
#   - engine includes input_audio only in Game, which owns the input and audio
#     devices, and in AppearingText, which beeps as its letters appear;
#     input_audio may use engine's helpers.
#   - world and actors never include screens.
#   - world includes actors only in Planet, which holds the Items lying in its
#     caves and answers collisions in actors' Rects.
#   - screens may include every other layer.
#
# Usage: tools/check-includes.sh [project root]. Prints one line per include
# that breaks the rules and exits with status 1 if there is any.
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

# Prints why `file` (a path under src/) may not include `target` (a path
# relative to src/), or nothing when it may.
violation() {
    local file="$1" target="$2"
    local layer="${file#src/}"
    layer="${layer%%/*}"
    local name="${file##*/}"
    name="${name%.*}"
    local to="${target%%/*}"
    if [ "$file" = src/engine/main.cpp ] || [ "$layer" = "$to" ]; then
        return 0
    fi
    case "$layer:$to" in
    engine:replay | engine:world | engine:actors | engine:screens | input_audio:replay | \
        input_audio:world | input_audio:actors | input_audio:screens)
        echo "engine and input_audio never include replay, world, actors or screens"
        ;;
    replay:world | replay:actors | replay:screens)
        echo "replay never includes world, actors or screens"
        ;;
    engine:input_audio)
        if [ "$name" != Game ] && [ "$name" != AppearingText ]; then
            echo "in engine only Game (owning the devices) and AppearingText include input_audio"
        fi
        ;;
    world:screens | actors:screens)
        echo "world and actors never include screens"
        ;;
    world:actors)
        if [ "$name" != Planet ] ||
            { [ "$target" != actors/Item.h ] && [ "$target" != actors/Rect.h ]; }; then
            echo "in world only Planet includes actors, and only Item.h and Rect.h"
        fi
        ;;
    esac
}

layers='engine|input_audio|replay|world|actors|screens'
failures=0
while IFS= read -r file; do
    line_number=0
    while IFS= read -r line; do
        line_number=$((line_number + 1))
        if [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"\<](($layers)/[^\"\>]*)[\"\>] ]]; then
            target="${BASH_REMATCH[1]}"
            reason="$(violation "$file" "$target")"
            if [ -n "$reason" ]; then
                echo "$file:$line_number: includes \"$target\", but $reason." \
                    "Move the shared code down a layer or pass it in from above." >&2
                failures=$((failures + 1))
            fi
        fi
    done <"$file"
done < <(find src -name '*.h' -o -name '*.cpp' | sort)

if [ "$failures" -ne 0 ]; then
    echo "check-includes: $failures include(s) break the layer rules written at the top of" \
        "tools/check-includes.sh." >&2
    exit 1
fi
echo "check-includes: every include in src/ follows the layer rules."
