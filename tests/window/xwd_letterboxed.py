"""Checks an xwd shot of the whole screen against the 24-bit BMP of a display shown fitted into
it: black bars where the picture does not reach, and each screen pixel of the picture the
canvas pixel it scales from (exact for whole multiples, where sampling is nearest)."""
import sys

from xwd_image import read_bmp, read_xwd

shot_w, shot_h, shot = read_xwd(sys.argv[1])
canvas_w, canvas_h, canvas = read_bmp(sys.argv[2])
scale = min(shot_w // canvas_w, shot_h // canvas_h)
if scale < 1:
    sys.exit(f"screen {shot_w}x{shot_h} is smaller than the canvas {canvas_w}x{canvas_h}")
left, top = (shot_w - canvas_w * scale) // 2, (shot_h - canvas_h * scale) // 2
wrong = []
for (x, y), colour in shot.items():
    cx, cy = (x - left) // scale, (y - top) // scale
    inside = 0 <= x - left < canvas_w * scale and 0 <= y - top < canvas_h * scale
    expected = canvas[cx, cy] if inside else (0, 0, 0)
    if colour != expected:
        wrong.append(((x, y), colour, expected))
if wrong:
    sys.exit(f"{len(wrong)} screen pixels differ, first {wrong[:3]}")
print(f"{canvas_w}x{canvas_h} shown at {scale}x on {shot_w}x{shot_h} with bars of {left} and {top}")
