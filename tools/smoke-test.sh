#!/usr/bin/env bash
# Runs the built game in a real X window on a virtual display: waits for the
# window, checks its icon and minimum size, checks that the title shows a
# picture, presses Return, checks the picture again, asks the window to close as a window manager would, and
# expects exit status 0 and no asset that failed to load. The game records
# what it played, and a fast replay of that without any display must end on
# the same digest. The game starts in the project root, or in FOLDER when
# given (an installed game from anywhere).
set -u

usage="usage: smoke-test.sh path/to/quelvane [FOLDER]"
binary=$(realpath "${1:?$usage}")
root=$(cd "$(dirname "$0")/.." && pwd)
start_in=${2:-$root}

fail() {
    echo "smoke test: $*" >&2
    if [ -n "${work:-}" ] && [ -s "$work/game.log" ]; then
        echo "--- game output ---" >&2
        cat "$work/game.log" >&2
    fi
    exit 1
}

for tool in Xvfb xdotool xwd xprop /usr/bin/python3; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -x "$binary" ] || fail "$binary is not an executable"

display=""
for n in $(seq 97 160); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
        display=":$n"
        break
    fi
done
[ -n "$display" ] || fail "no free X display"

work=$(mktemp -d)
xvfb=""
game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Large enough for the window at its full 1024 x 896. Without -noreset the
# server resets when its last client leaves, and the probe below is such a
# client: a game connecting during that reset is dropped, and SDL then falls
# back to its invisible offscreen driver.
Xvfb "$display" -screen 0 1600x1200x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=$display
ready=""
for _ in $(seq 100); do
    if xdotool getdisplaygeometry >/dev/null 2>&1; then
        ready=yes
        break
    fi
    kill -0 "$xvfb" 2>/dev/null || fail "Xvfb did not start on $display: $(cat "$work/xvfb.log")"
    sleep 0.1
done
[ -n "$ready" ] || fail "Xvfb on $display did not answer"

cd "$start_in" || fail "cannot enter $start_in"
# A sanitized build would report the system GL stack, which the window loads
# and unloads, as leaked from an unknown module; that says nothing of the game.
XDG_CONFIG_HOME="$work" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_AUDIODRIVER=dummy "$binary" --record "$work/played.qvr" >"$work/game.log" 2>&1 &
game=$!

# Polled rather than waited on with --sync: one search can fail on an X error
# while the window is being mapped, and that must not end the wait.
window=""
for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name '^Quelvane$' 2>>"$work/xdotool.log" | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$game" 2>/dev/null || fail "the game ended before its window appeared"
    sleep 0.1
done
if [ -z "$window" ]; then
    echo "--- xdotool said ---" >&2
    tail -n 20 "$work/xdotool.log" >&2
    fail "no window named Quelvane appeared within 30 s"
fi
kill -0 "$game" 2>/dev/null || fail "the game ended before it was asked to"

# The window's picture: 1024 x 896, centred on the screen, and not blank.
# Polled for up to 30 s: on a loaded machine the first frames may take their
# time to be drawn.
picture_shown() {
    xwd -id "$window" -silent >"$work/shot.xwd" || return 1
    /usr/bin/python3 - "$work/shot.xwd" <<'PYTHON'
import struct, sys
data = open(sys.argv[1], "rb").read()
fields = struct.unpack(">25I", data[:100])
header_size, width, height, bits, line, ncolors = fields[0], fields[4], fields[5], fields[11], fields[12], fields[19]
pixels = data[header_size + 12 * ncolors:]
step = bits // 8
colours = {pixels[i:i + step] for i in range(0, min(len(pixels), line * height), step)}
print(f"screenshot {width}x{height}, {len(colours)} colours")
sys.exit(0 if len(colours) >= 16 and (width, height) == (1024, 896) else 1)
PYTHON
}
check_picture() {
    local shown=""
    for _ in $(seq 300); do
        if picture_shown >"$work/picture.log" 2>&1; then
            shown=yes
            break
        fi
        kill -0 "$game" 2>/dev/null || fail "the game ended before it was asked to ($1)"
        sleep 0.1
    done
    cat "$work/picture.log"
    [ -n "$shown" ] || fail "the window's picture is blank or not 1024 x 896 ($1)"
    local geometry
    geometry=$(xdotool getwindowgeometry "$window")
    echo "$geometry" | grep -q "Position: 288,152 " || fail "the window is not centred ($1): $geometry"
}

# The game's own icon, and never smaller than its picture at scale 1: set
# once the window is there, so polled for up to 30 s too.
hints=""
for _ in $(seq 300); do
    hints=$(xprop -id "$window" _NET_WM_ICON WM_NORMAL_HINTS 2>&1)
    echo "$hints" | grep -q "Icon (64 x 64)" && echo "$hints" | grep -q "minimum size: 512 by 448" && break
    kill -0 "$game" 2>/dev/null || fail "the game ended before it was asked to (its icon)"
    sleep 0.1
done
echo "$hints" | grep -q "Icon (64 x 64)" || fail "the window has no 64 x 64 icon: $(echo "$hints" | head -n 3)"
echo "$hints" | grep -q "minimum size: 512 by 448" || fail "the window's minimum size is not 512 x 448"
check_picture "title"
# Return starts a game.
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key --clearmodifiers Return
check_picture "after Return"

# WM_DELETE_WINDOW, as a window manager sends it when the user closes the window.
/usr/bin/python3 - "$window" <<'PYTHON' || fail "could not send the close request"
import ctypes, sys
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                           ctypes.POINTER(Event)]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit(1)
window = int(sys.argv[1])
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.display = display
event.xclient.window = window
event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
event.xclient.data[1] = 0  # CurrentTime
x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x11.XFlush(display)
x11.XCloseDisplay(display)
PYTHON

status=""
for _ in $(seq 600); do
    if ! kill -0 "$game" 2>/dev/null; then
        wait "$game"
        status=$?
        break
    fi
    sleep 0.1
done
[ -n "$status" ] || fail "the game did not end after the window was closed"
game=""
[ "$status" -eq 0 ] || fail "the game ended with status $status"
! grep -E "Unable to load|Couldn't load|No game data" "$work/game.log" >&2 || fail "assets failed to load"

played=$(grep '^digest: ' "$work/game.log") || fail "the game printed no digest of what it played"
replayed=$(env -u DISPLAY XDG_CONFIG_HOME="$work" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$binary" --replay "$work/played.qvr" --fast 2>"$work/replay.log") ||
    fail "the fast replay failed: $(cat "$work/replay.log")"
[ "$replayed" = "$played" ] ||
    fail "the headless replay ended on '$replayed', the game in the window on '$played'"
echo "smoke test: the window's game and its headless replay both ended on ${played#digest: }"
echo "smoke test: passed on $display"
