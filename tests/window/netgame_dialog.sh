#!/usr/bin/env bash
# Runs the netgame dialog program on a virtual X server and answers the dialog with the
# keyboard as a user would. "create": the TCP/IP connection, a game name, Enter; the program
# must report a created game (2). "join": a host program runs beside it; the TCP/IP connection,
# Tab to the games list, the first game, Enter; the program must report a joined game (1).
# Either way the program must find its own picture back once the dialog is gone. Exit 77
# (skipped) without the tools.
set -u
vexil=$1 dialog=$2 host=$3 mode=$4
here=$(cd "$(dirname "$0")" && pwd)
if [ "${5:-}" != inside ]; then
    for tool in xwininfo xwd xdotool python3; do
        if ! command -v "$tool" >/dev/null; then
            echo "skipped: $tool is needed (scripts/bootstrap installs xvfb, x11-utils and xdotool)"
            exit 77
        fi
    done
    exec "$(dirname "$0")/with_xvfb.sh" "$0" "$vexil" "$dialog" "$host" "$mode" inside
fi
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/../leaks.supp"
work=$(mktemp -d)
hosting=
cleanup() {
    [ -n "$hosting" ] && kill "$hosting" 2>/dev/null && wait "$hosting" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
export VEXIL_NETGAME= SDL_VIDEODRIVER=x11
if [ "$mode" = join ]; then
    # A port of this run's own, so that discovery finds this host only.
    export VEXIL_NET_PORT=$((30000 + $$ % 20000))
    SDL_VIDEODRIVER=offscreen "$vexil" debug --keep-dir "$host" >host.txt 2>&1 </dev/null &
    hosting=$!
    for _ in $(seq 300); do
        grep -q "stmt 1 2" host.txt && break
        sleep 0.1
    done
else
    export VEXIL_NET_PORT=0
fi
"$vexil" debug --keep-dir "$dialog" >out.txt 2>&1 </dev/null &
program=$!
# await SECONDS CONDITION...: polls the condition until it holds; false when time runs out.
await() {
    local tenths=$(($1 * 10))
    shift
    for _ in $(seq "$tenths"); do
        "$@" && return 0
        kill -0 "$program" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
find_window() { window=$(xwininfo -root -tree | awk '/"vexil netgame"/ {print $1; exit}'); [ -n "$window" ]; }
# The dialog is up once its grey face covers part of the window.
dialog_shown() { xwd -id "$window" -silent -out shot.xwd 2>/dev/null && python3 "$here/xwd_has_colour.py" shot.xwd 192 192 192 2000; }
window=
if await 30 find_window && await 30 dialog_shown; then
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    if [ "$mode" = quit ]; then
        # Signals do not queue: the second Ctrl-C goes out once the first has been acted on.
        kill -INT "$program"
        await 30 grep -qx stop out.txt
        kill -INT "$program"
    elif [ "$mode" = join ]; then
        xdotool key Down
        sleep 2  # the host answers the dialog's query
        xdotool key --delay 100 Tab Down Return
    else
        xdotool key --delay 100 Down Tab
        xdotool type --delay 50 harbour
        xdotool key Return
    fi
else
    echo "the dialog did not appear"
fi
for _ in $(seq 150); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$program" 2>/dev/null; then
    echo "the program did not end: the dialog was not answered"
    kill "$program"
    wait "$program" 2>/dev/null
    cat out.txt
    exit 1
fi
wait "$program"
status=$?
if [ "$mode" = quit ]; then
    if [ "$status" -ne 0 ] || grep -q "^stmt" out.txt; then
        echo "the end request did not end the program quietly (status $status)"
        cat out.txt
        exit 1
    fi
    exit 0
fi
expected=2
[ "$mode" = join ] && expected=1
if ! grep -qx "stmt 1 $expected" out.txt; then
    echo "StartNetGame did not give $expected"
    cat out.txt
    exit 1
fi
python3 - after.bmp <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height = struct.unpack_from("<ii", data, 18)
stride = (width * 3 + 3) & ~3
colours = {data[offset + y * stride + 3 * x: offset + y * stride + 3 * x + 3] for y in range(height) for x in range(width)}
if colours != {bytes([60, 40, 20])}:
    sys.exit("the dialog left its marks on the program's picture")
PY
