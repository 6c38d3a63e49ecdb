"""Compares an xwd screenshot with a 24-bit BMP pixel by pixel; exits 1 on a difference."""
import sys

from xwd_image import read_bmp, read_xwd


shot_w, shot_h, shot = read_xwd(sys.argv[1])
canvas_w, canvas_h, canvas = read_bmp(sys.argv[2])
if (shot_w, shot_h) != (canvas_w, canvas_h):
    sys.exit(f"window is {shot_w}x{shot_h}, canvas {canvas_w}x{canvas_h}")
wrong = [(xy, shot[xy], canvas[xy]) for xy in canvas if shot[xy] != canvas[xy]]
if wrong:
    sys.exit(f"{len(wrong)} pixels differ, first {wrong[:3]}")
print(f"{canvas_w}x{canvas_h} window matches the canvas")
