#!/usr/bin/env bash
# A 640 x 480 full-screen program on a 1280 x 1024 virtual screen: the screen keeps its
# resolution and shows the picture doubled with black bars above and below (checked in an xwd
# shot of the whole screen), and mouse positions on the screen reach the program as canvas
# pixels. Exit 77 (skipped) without the tools.
set -u
vexil=$1 module=$2
here=$(cd "$(dirname "$0")" && pwd)
if [ "${3:-}" != inside ]; then
    for tool in xwd xdotool python3; do
        if ! command -v "$tool" >/dev/null; then
            echo "skipped: $tool is needed (scripts/bootstrap installs xvfb, x11-apps and xdotool)"
            exit 77
        fi
    done
    XVFB_SCREEN=1280x1024x24 exec "$here/with_xvfb.sh" "$0" "$vexil" "$module" inside
fi
work=$(mktemp -d)
program=
trap '[ -n "$program" ] && kill "$program" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
SDL_VIDEODRIVER=x11 "$vexil" debug --keep-dir "$module" >out.txt 2>&1 </dev/null &
program=$!
for _ in $(seq 300); do
    [ -s canvas.bmp ] && break
    sleep 0.1
done
[ -s canvas.bmp ] || { echo "no canvas"; cat out.txt; exit 1; }

status=1
for _ in $(seq 20); do
    xwd -root -silent -out shot.xwd && python3 "$here/xwd_letterboxed.py" shot.xwd canvas.bmp >result.txt 2>&1 &&
        status=0 && break
    sleep 0.5
done
cat result.txt
[ $status = 0 ] || exit 1

# Screen point -> canvas pixel: inside the picture, on the bar above and on the bar below.
for point in "100 100 500034" "640 10 3200000" "1279 1023 6390479" "701 500 3500234"; do
    set -- $point
    xdotool mousemove "$1" "$2"
    found=
    for _ in $(seq 50); do
        grep -q "^stmt 9 $3\$" out.txt && found=1 && break
        sleep 0.1
    done
    if [ -z "$found" ]; then
        echo "screen $1,$2 did not reach the program as $3:"; grep "stmt 9" out.txt | tail -3
        exit 1
    fi
done
echo "mouse positions map back to canvas pixels"
