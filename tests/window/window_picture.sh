#!/usr/bin/env bash
# Runs the picture program in a window on a virtual X server, takes a screenshot of the window
# with xwd and compares it with the canvas the program saved. Exit 77 (skipped) without the tools.
set -u
vexil=$1 module=$2
here=$(cd "$(dirname "$0")" && pwd)
if [ "${3:-}" != inside ]; then
    for tool in xwininfo xwd python3; do
        if ! command -v "$tool" >/dev/null; then
            echo "skipped: $tool is needed (scripts/bootstrap installs xvfb, x11-utils and x11-apps)"
            exit 77
        fi
    done
    exec "$here/with_xvfb.sh" "$0" "$vexil" "$module" inside
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
SDL_VIDEODRIVER=x11 "$vexil" debug --keep-dir "$module" >out.txt 2>&1 </dev/null &
program=$!
for _ in $(seq 300); do
    [ -s canvas.bmp ] && break
    sleep 0.1
done
# The window shows the canvas at the next refresh: compare until it does, for at most 10 s.
status=1
window=$(xwininfo -root -tree | awk '/"vexil picture"/ {print $1; exit}')
if [ -n "$window" ] && [ -s canvas.bmp ]; then
    for _ in $(seq 20); do
        xwd -id "$window" -silent -out shot.xwd && python3 "$here/xwd_matches_bmp.py" shot.xwd canvas.bmp >result.txt 2>&1 &&
            status=0 && break
        sleep 0.5
    done
    cat result.txt
else
    echo "no window or no canvas"; cat out.txt
fi
kill "$program" 2>/dev/null
wait "$program" 2>/dev/null
exit $status
