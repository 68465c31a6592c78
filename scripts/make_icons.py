#!/usr/bin/env python3
"""Draws Zorvik's 64x64 icon (a smiling face on an orange rounded square) and writes it as
   resources/default_icon.ico      the application icon resource DEFAULT_ICON
   resources/tray_icon_image.inc   the tray image's ICO bytes as a C initializer
   resources/icons/zorvik-N.png    the Linux desktop icon at N = 16, 32, 48, 64 pixels
   resources/icons/zorvik.svg      the same drawing as a scalable icon
The two ICO copies hold one 64x64, 24-bit image. The tray copy keeps its directory entry's colour
count 0, planes 0 and bit count 8, which the tray code's decoder never reads. Run it after changing
the drawing; the outputs are committed."""
import math
import os
import struct
import zlib

SIZE = 64


def pixel(x, y):
    """Colour (r, g, b) and opacity of pixel (x, y), y counted from the top."""
    cx = cy = (SIZE - 1) / 2
    # Rounded square with corner radius 12.
    r = 12
    dx = max(abs(x - cx) - (SIZE / 2 - r), 0)
    dy = max(abs(y - cy) - (SIZE / 2 - r), 0)
    if math.hypot(dx, dy) > r:
        return (0, 0, 0), False
    bg = (240, 112, 32)
    d = math.hypot(x - cx, y - cy)
    if d <= 24:
        if d >= 22:
            return (120, 50, 10), True  # face outline
        # Eyes.
        for ex in (cx - 8, cx + 8):
            if math.hypot(x - ex, y - (cy - 6)) <= 3.2:
                return (60, 30, 10), True
        # Smile: lower half of a ring around the face centre.
        ring = math.hypot(x - cx, y - (cy + 1))
        if 11.5 <= ring <= 14.5 and y > cy + 3:
            return (60, 30, 10), True
        return (255, 214, 64), True
    return bg, True


def image_bytes():
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 24, 0, 0, 0, 0, 0, 0)
    rows = bytearray()
    mask = bytearray()
    for y in range(SIZE - 1, -1, -1):  # bottom row first
        bits = 0
        for x in range(SIZE):
            (r, g, b), opaque = pixel(x, y)
            rows += bytes((b, g, r))
            bits = (bits << 1) | (0 if opaque else 1)
        mask += bits.to_bytes(SIZE // 8, "big")
    return header + rows + mask


def ico(entry_planes, entry_bits):
    img = image_bytes()
    head = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, entry_planes, entry_bits, len(img), 22)
    return head + entry + img


def png(size):
    """RGBA PNG of the drawing at size x size. 64 samples each pixel's centre, as the ICO does;
    smaller sizes average 4x4 samples per pixel so edges are smooth."""
    n = 1 if size == SIZE else 4
    raw = bytearray()
    for row in range(size):
        raw.append(0)  # filter: none
        for col in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    x = (col + (sx + 0.5) / n) * SIZE / size - 0.5
                    y = (row + (sy + 0.5) / n) * SIZE / size - 0.5
                    (r, g, b), opaque = pixel(x, y)
                    if opaque:
                        acc[0] += r
                        acc[1] += g
                        acc[2] += b
                        acc[3] += 1
            k = acc[3]
            raw += bytes((acc[0] // k, acc[1] // k, acc[2] // k, 255 * k // (n * n)) if k else
                         (0, 0, 0, 0))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# The drawing of pixel() in continuous coordinates (pixel i covers i..i+1, centre 32).
SVG = """<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <rect width="64" height="64" rx="12" fill="#f07020"/>
  <circle cx="32" cy="32" r="24.5" fill="#78320a"/>
  <circle cx="32" cy="32" r="21.5" fill="#ffd640"/>
  <circle cx="24" cy="26" r="3.2" fill="#3c1e0a"/>
  <circle cx="40" cy="26" r="3.2" fill="#3c1e0a"/>
  <path d="M 19.35 36 A 13 13 0 0 0 44.65 36" fill="none" stroke="#3c1e0a" stroke-width="3"/>
</svg>
"""


def main():
    import sys
    # --ico-out FILE: the tray image alone, e.g. as a fuzz seed.
    if len(sys.argv) == 3 and sys.argv[1] == "--ico-out":
        with open(sys.argv[2], "wb") as f:
            f.write(ico(0, 8))
        return
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
    with open(os.path.join(root, "default_icon.ico"), "wb") as f:
        f.write(ico(1, 24))
    icons = os.path.join(root, "icons")
    os.makedirs(icons, exist_ok=True)
    for size in (16, 32, 48, 64):
        with open(os.path.join(icons, "zorvik-%d.png" % size), "wb") as f:
            f.write(png(size))
    with open(os.path.join(icons, "zorvik.svg"), "w") as f:
        f.write(SVG)
    tray = ico(0, 8)
    assert len(tray) == 12862, len(tray)
    with open(os.path.join(root, "tray_icon_image.inc"), "w") as f:
        f.write("// Generated by scripts/make_icons.py: the tray icon's ICO file, 12,862 bytes.\n")
        for i in range(0, len(tray), 16):
            f.write(", ".join("0x%02x" % b for b in tray[i:i + 16]) + ",\n")


if __name__ == "__main__":
    main()
