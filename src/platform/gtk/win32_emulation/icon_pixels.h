#pragma once
// What this emulates of Windows' icon decoding (the bitmap part of CreateIconFromResourceEx):
// [x] an icon image's BITMAPINFOHEADER and colour rows (bottom-up, 24 or 32 bits per pixel); a
//     32-bit image's own alpha, else the AND mask's transparency
// [ ] palettes (1, 4, 8 bits per pixel), compression, PNG-compressed images, sizes above 1024
// The pixels of one ICO image as RGBA bytes: the header, stride and offset arithmetic and the AND
// mask, kept apart from GdkPixbuf so that it runs (and is fuzzed, tests/fuzz) without a display.
// Only what the program's icons use is read: images of 24 or 32 bits per pixel with their AND
// mask. The bytes are untrusted: nothing here reads outside [bits, bits + size).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zorvik::gtk {

struct IconPixels {
  int width = 0;
  int height = 0;
  // Rows top to bottom, 4 bytes per pixel in the order R, G, B, A; no padding between rows.
  std::vector<std::uint8_t> rgba;
};

// One image of an ICO file (BITMAPINFOHEADER, colour rows bottom-up, AND mask); nothing for
// anything else: a null or short header, compression, other bit counts, a size of 0 or above
// 1024, colour rows (or, for 24 bits, the mask) reaching past `size`.
std::optional<IconPixels> decodeIconPixels(const std::uint8_t* bits, std::size_t size);

}  // namespace zorvik::gtk
