#!/usr/bin/env bash
# The 3D demo walks a few frames of its tour headless: it saves its three pictures, each showing
# a lit scene (not black, not one flat colour) under the HUD, and reports the frames it drew and
# the level it walked.
# Arguments: vexil, the demo's module, its data folder.
set -u
vexil=$1 module=$2 data=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
frames=6
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen VEXIL_DEMO_TOUR=1 VEXIL_DEMO_FRAMES=$frames \
    VEXIL_DEMO_DATA="$data" VEXIL_DEMO_SHOTS="$work/shot" VEXIL_DEMO_REPORT="$work/report.txt" \
    "$vexil" run "$module" </dev/null || { echo "FAILED: the demo exited with $?"; exit 1; }
failures=0
for i in 1 2 3; do
    if ! python3 - "$work/shot-$i.bmp" <<'PY'; then
import struct, sys
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
step = bits // 8
row = (width * step + 3) & ~3
# The 3D view between the HUD's bars: mostly lit, and in more than a few colours.
lit, colours = 0, set()
for y in range(40, abs(height) - 40, 4):
    base = offset + (abs(height) - 1 - y) * row
    for x in range(0, width, 4):
        b, g, r = data[base + x * step : base + x * step + 3]
        colours.add((r, g, b))
        lit += r + g + b > 48
total = len(range(40, abs(height) - 40, 4)) * len(range(0, width, 4))
print(f"{sys.argv[1]}: {lit} of {total} samples lit, {len(colours)} colours")
sys.exit(0 if lit * 2 > total and len(colours) >= 16 else 1)
PY
        echo "FAILED: picture $i missing or without a scene"
        failures=$((failures + 1))
    fi
done
level=$(head -n 1 "$data/level.txt" 2>/dev/null || echo "stand-in room")
tr -d '\r' <"$work/report.txt" >"$work/report.lines" 2>/dev/null
for line in "level $level" "frames $frames"; do
    grep -qx "$line" "$work/report.lines" || { echo "FAILED: the report lacks '$line':"; cat "$work/report.txt"; failures=$((failures + 1)); }
done
[ "$failures" -eq 0 ] || exit 1
echo "the tour saved three pictures of $level"
