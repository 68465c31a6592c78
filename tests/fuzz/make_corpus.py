#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora kept in the repository (tests/fuzz/corpus/TARGET/): a
handful of tiny inputs that reach each branch of the decoders, accepted and refused. The
everyday test run replays them through the fuzz targets in a second; the minute-long fuzzing
starts from them. Run again after changing this script: python3 tests/fuzz/make_corpus.py"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def icon_image(width, height, bit_count, mask=True, alpha=0, header_size=40, cut=0):
    """One ICO image: BITMAPINFOHEADER, colour rows bottom-up (padded to 4 bytes), AND mask
    (rows of 1 bit per pixel, padded to 4 bytes) whose first bit makes a pixel clear."""
    stride = (width * bit_count + 31) // 32 * 4
    mask_stride = (width + 31) // 32 * 4
    header = struct.pack("<IiiHHIIiiII", header_size, width, height * 2, 1, bit_count, 0, 0, 0,
                         0, 0, 0)
    rows = bytearray()
    for y in range(height):
        row = bytearray()
        for x in range(width):
            row += bytes([7, 10 * y & 255, 10 * x & 255])
            if bit_count == 32:
                row.append(alpha)
        rows += row + bytes(stride - len(row))
    masks = bytearray()
    if mask:
        for _ in range(height):
            masks += bytes([0x80]) + bytes(mask_stride - 1)
    data = header + bytes(rows) + bytes(masks)
    return data[:len(data) - cut]


def ico_file(images, kind=1, offset_shift=0):
    """An ICO (kind 1) or cursor (kind 2) file: directory, entries, then the images."""
    out = struct.pack("<HHH", 0, kind, len(images))
    offset = 6 + 16 * len(images) + offset_shift
    for width, height, data in images:
        out += struct.pack("<BBBBHHII", width, height, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, _, data in images)


CORPORA = {
    "icon_pixels": {
        "24bit_3x2_mask": icon_image(3, 2, 24),
        "24bit_33x1_wide_mask_row": icon_image(33, 1, 24),
        "32bit_2x2_own_alpha": icon_image(2, 2, 32, alpha=200),
        "32bit_2x1_no_mask_no_alpha": icon_image(2, 1, 32, mask=False),
        "24bit_mask_cut_short": icon_image(3, 2, 24, cut=1),
        "header_size_past_end": icon_image(1, 1, 24, header_size=0x7FFFFFF0),
        "large_header_1x1": icon_image(1, 1, 24, header_size=44),
    },
    "ico": {
        "one_2x2_image": ico_file([(2, 2, icon_image(2, 2, 32, alpha=255))]),
        "two_sizes": ico_file([(16, 16, icon_image(16, 16, 24)), (2, 2, icon_image(2, 2, 24))]),
        "cursor": ico_file([(2, 2, icon_image(2, 2, 24))], kind=2),
        "image_outside_file": ico_file([(2, 2, icon_image(2, 2, 24))], offset_shift=4096),
    },
}


def main():
    for target, inputs in CORPORA.items():
        folder = os.path.join(HERE, "corpus", target)
        os.makedirs(folder, exist_ok=True)
        for name, data in inputs.items():
            with open(os.path.join(folder, name), "wb") as out:
                out.write(data)


if __name__ == "__main__":
    main()
