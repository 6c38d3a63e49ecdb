"""Compares an xwd screenshot with a 24-bit BMP pixel by pixel; exits 1 on a difference."""
import struct
import sys


def read_xwd(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask, ncolors = fields[14], fields[15], fields[16], fields[19]
    if bits_per_pixel != 32:
        sys.exit(f"unexpected xwd depth {bits_per_pixel}")
    start = header_size + ncolors * 12
    order = "<I" if byte_order == 0 else ">I"

    def channel(value, mask):
        shift = (mask & -mask).bit_length() - 1
        return (value & mask) >> shift

    pixels = {}
    for y in range(height):
        for x in range(width):
            (value,) = struct.unpack_from(order, data, start + y * bytes_per_line + x * 4)
            pixels[x, y] = (channel(value, red_mask), channel(value, green_mask), channel(value, blue_mask))
    return width, height, pixels


def read_bmp(path):
    data = open(path, "rb").read()
    offset, width, height = struct.unpack_from("<I", data, 10)[0], *struct.unpack_from("<ii", data, 18)
    row = (width * 3 + 3) & ~3
    pixels = {}
    for y in range(height):
        for x in range(width):
            b, g, r = data[offset + (height - 1 - y) * row + x * 3: offset + (height - 1 - y) * row + x * 3 + 3]
            pixels[x, y] = (r, g, b)
    return width, height, pixels


shot_w, shot_h, shot = read_xwd(sys.argv[1])
canvas_w, canvas_h, canvas = read_bmp(sys.argv[2])
if (shot_w, shot_h) != (canvas_w, canvas_h):
    sys.exit(f"window is {shot_w}x{shot_h}, canvas {canvas_w}x{canvas_h}")
wrong = [(xy, shot[xy], canvas[xy]) for xy in canvas if shot[xy] != canvas[xy]]
if wrong:
    sys.exit(f"{len(wrong)} pixels differ, first {wrong[:3]}")
print(f"{canvas_w}x{canvas_h} window matches the canvas")
