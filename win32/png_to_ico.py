#!/usr/bin/env python3
"""Writes a Windows icon file from the 16-colour palette PNG of the icon.

    png_to_ico.py ICON.png OUTPUT.ico

The PNG (resources/wheel-32.png, drawn by resources/make-art.sh) is the one
source of the icon; the .ico holds the same pixels as a 4-bit (16-colour)
device-independent bitmap, the format old and new Windows show alike. Only
the kind of PNG that script writes is read: colour type 3 (palette), bit
depth 4, not interlaced, opaque.
"""
import struct
import sys
import zlib


def fail(message):
    sys.exit(f"png_to_ico: {message}")


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path} is not a PNG file")
    pos, chunks = 8, []
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunks.append((kind, data[pos + 8:pos + 8 + length]))
        pos += 12 + length
    ihdr = next(body for kind, body in chunks if kind == b"IHDR")
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", ihdr)
    if (depth, colour, interlace) != (4, 3, 0):
        fail(f"{path}: want a 4-bit palette PNG without interlacing")
    plte = next(body for kind, body in chunks if kind == b"PLTE")
    palette = [tuple(plte[i:i + 3]) for i in range(0, len(plte), 3)]
    if len(palette) > 16:
        fail(f"{path}: more than 16 palette entries")
    raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    stride = (width * depth + 7) // 8
    rows, previous, pos = [], bytes(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - 1] if i >= 1 else 0  # bpp rounds up to one byte
            up = previous[i]
            upleft = previous[i - 1] if i >= 1 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - upleft
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upleft)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else upleft
                line[i] = (line[i] + pred) & 0xFF
            elif kind != 0:
                fail(f"{path}: unknown filter {kind}")
        previous = bytes(line)
        rows.append(previous)
    return width, height, palette, rows


def write_ico(path, width, height, palette, rows):
    palette = palette + [(0, 0, 0)] * (16 - len(palette))
    xor_stride = ((width * 4 + 31) // 32) * 4
    and_stride = ((width + 31) // 32) * 4
    # Bottom-up rows; the PNG's packed 4-bit rows are already the DIB's layout.
    xor = b"".join(row[: (width + 1) // 2].ljust(xor_stride, b"\0") for row in reversed(rows))
    mask = bytes(and_stride * height)  # every pixel opaque
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 4, 0,
                         len(xor) + len(mask), 0, 0, 16, 0)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    image = header + colours + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack(
        "<BBBBHHII", width % 256, height % 256, 16, 0, 1, 4, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(directory + image)


def main():
    if len(sys.argv) != 3:
        fail("usage: png_to_ico.py ICON.png OUTPUT.ico")
    write_ico(sys.argv[2], *read_png(sys.argv[1]))


if __name__ == "__main__":
    main()
