"""Exits 0 when an xwd screenshot has at least COUNT pixels of the colour R G B, else 1.
    xwd_has_colour.py FILE R G B COUNT"""
import sys

from xwd_image import read_xwd

_, _, pixels = read_xwd(sys.argv[1])
colour = tuple(int(value) for value in sys.argv[2:5])
sys.exit(0 if sum(1 for pixel in pixels.values() if pixel == colour) >= int(sys.argv[5]) else 1)
