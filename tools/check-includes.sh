#!/usr/bin/env bash
# Checks that includes between the folders of src/ run the allowed way.
#
# The layers, lowest first: engine and input_audio (the shell, devices, drawing,
# input and sound), replay (recording and replaying frames), world (the
# planet and what lies on it), actors (what moves on it), routes (where a
# player can go on it: the route model), screens (what the player sees, tying
# the others together). A layer knows the layers below it and nothing above:
#   - engine and input_audio never include replay, world, actors, routes or
#     screens; the entry point, src/engine/main.cpp, is the one file that
#     knows every layer, since it hands the shell its first screen.
#   - replay never includes world, actors, routes or screens.
#   - engine includes input_audio only in Game, which owns the input and audio
#     devices, and in AppearingText, which beeps as its letters appear;
#     input_audio may use engine's helpers.
#   - world never includes actors, routes or screens.
#   - actors never include routes or screens.
#   - routes never include screens.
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
    engine:replay | engine:world | engine:actors | engine:routes | engine:screens | \
        input_audio:replay | input_audio:world | input_audio:actors | input_audio:routes | \
        input_audio:screens)
        echo "engine and input_audio never include replay, world, actors, routes or screens"
        ;;
    replay:world | replay:actors | replay:routes | replay:screens)
        echo "replay never includes world, actors, routes or screens"
        ;;
    engine:input_audio)
        if [ "$name" != Game ] && [ "$name" != AppearingText ]; then
            echo "in engine only Game (owning the devices) and AppearingText include input_audio"
        fi
        ;;
    world:actors | world:routes | world:screens)
        echo "world never includes actors, routes or screens"
        ;;
    actors:routes | actors:screens)
        echo "actors never include routes or screens"
        ;;
    routes:screens)
        echo "routes never include screens"
        ;;
    esac
}

layers='engine|input_audio|replay|world|actors|routes|screens'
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
