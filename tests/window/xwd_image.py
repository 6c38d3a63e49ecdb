"""Reads the xwd screenshots of the window tests."""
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
