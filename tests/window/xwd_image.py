"""Reads the xwd screenshots of the window tests and the BMP files they are compared with."""
import struct
import sys


def read_xwd(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask, ncolors = fields[14], fields[15], fields[16], fields[19]
    if bits_per_pixel not in (24, 32):
        sys.exit(f"unexpected xwd depth {bits_per_pixel}")
    start = header_size + ncolors * 12
    step = bits_per_pixel // 8
    big = byte_order != 0

    def value_at(offset):
        # Whole-screen shots of a 24-bit screen come with three bytes a pixel.
        return int.from_bytes(data[offset:offset + step], "big" if big else "little")

    def channel(value, mask):
        shift = (mask & -mask).bit_length() - 1
        return (value & mask) >> shift

    pixels = {}
    for y in range(height):
        for x in range(width):
            value = value_at(start + y * bytes_per_line + x * step)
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
