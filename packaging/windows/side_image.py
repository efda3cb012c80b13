#!/usr/bin/env python3
"""Writes the picture on the left of the installer's first and last pages.

    side_image.py ICON.png PNG_TO_ICO.py OUTPUT.bmp

A 164 x 314 bitmap (the size those pages give it), white, with the program's
16-colour wheel (resources/wheel-32.png) drawn four times its size near the
top: each icon pixel a 4 x 4 block, so the picture keeps the icon's pixels and
colours. The PNG is read by win32/png_to_ico.py's reader.
"""
import importlib.util
import struct
import sys

WIDTH, HEIGHT = 164, 314
SCALE = 4
TOP = 40


def load_reader(path):
    found = importlib.util.spec_from_file_location("png_to_ico", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module.read_png


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: side_image.py ICON.png PNG_TO_ICO.py OUTPUT.bmp")
    width, height, palette, rows = load_reader(sys.argv[2])(sys.argv[1])
    left = (WIDTH - width * SCALE) // 2
    white = (255, 255, 255)
    pixels = [[white] * WIDTH for _ in range(HEIGHT)]
    for y, row in enumerate(rows):
        for x in range(width):
            index = row[x // 2] >> 4 if x % 2 == 0 else row[x // 2] & 0x0F
            colour = palette[index]
            for dy in range(SCALE):
                line = pixels[TOP + y * SCALE + dy]
                for dx in range(SCALE):
                    line[left + x * SCALE + dx] = colour
    # 24 bits a pixel, rows bottom-up, each padded to four bytes.
    stride = (WIDTH * 3 + 3) // 4 * 4
    data = b"".join(
        b"".join(struct.pack("<BBB", b, g, r) for r, g, b in line).ljust(stride, b"\0")
        for line in reversed(pixels))
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    with open(sys.argv[3], "wb") as f:
        f.write(header + info + data)


if __name__ == "__main__":
    main()
