/*
 * Checks one icon image's BITMAPINFOHEADER and unpacks its colour rows into top-down RGBA. Alpha
 * comes from a 32-bit image's fourth byte when any pixel has one, and otherwise from the AND mask.
 */
#include "platform/gtk/win32_emulation/icon_pixels.h"

#include "platform/ico_directory.h"

namespace zorvik::gtk {

std::optional<IconPixels> decodeIconPixels(const std::uint8_t* bits, std::size_t size) {
  constexpr std::size_t HeaderSize = 40;
  if (bits == nullptr || size < HeaderSize) return std::nullopt;
  const std::uint32_t headerSize = readLe32(bits);
  const auto imageWidth = static_cast<std::int32_t>(readLe32(bits + 4));
  const auto doubleHeight = static_cast<std::int32_t>(readLe32(bits + 8));
  const std::uint16_t bitCount = readLe16(bits + 14);
  const std::uint32_t compression = readLe32(bits + 16);
  // The height counts the colour rows and the mask rows together.
  const std::int32_t imageHeight = doubleHeight / 2;
  if (headerSize < HeaderSize || headerSize > size || compression != 0) return std::nullopt;
  if (imageWidth <= 0 || imageWidth > 1024 || imageHeight <= 0 || imageHeight > 1024) {
    return std::nullopt;
  }
  if (bitCount != 24 && bitCount != 32) return std::nullopt;

  // With width and height at most 1024 none of these products can overflow.
  const std::size_t w = static_cast<std::size_t>(imageWidth);
  const std::size_t h = static_cast<std::size_t>(imageHeight);
  // Rows pad to four bytes: width 3 at 24 bits needs 9 bytes and takes 12, and the one-bit mask
  // takes 4 bytes for any width up to 32.
  const std::size_t colourStride = (w * bitCount + 31) / 32 * 4;
  const std::size_t maskStride = (w + 31) / 32 * 4;
  // Colour rows follow the header directly, since 24 and 32 bits have no palette.
  const std::size_t colourOffset = headerSize;
  const std::size_t maskOffset = colourOffset + colourStride * h;
  if (maskOffset > size) return std::nullopt;
  // A 32-bit image carries its own alpha; its mask may be missing.
  const bool hasMask = maskOffset + maskStride * h <= size;
  if (!hasMask && bitCount != 32) return std::nullopt;

  bool anyAlpha = false;
  // A 32-bit image whose fourth bytes are all zero counts as having no alpha, so the mask, or full
  // opacity, decides instead.
  if (bitCount == 32) {
    for (std::size_t y = 0; y < h && !anyAlpha; ++y) {
      const std::uint8_t* row = bits + colourOffset + y * colourStride;
      for (std::size_t x = 0; x < w; ++x) {
        if (row[x * 4 + 3] != 0) {
          anyAlpha = true;
          break;
        }
      }
    }
  }

  IconPixels image{imageWidth, imageHeight, std::vector<std::uint8_t>(w * h * 4)};
  for (std::size_t y = 0; y < h; ++y) {
    // Rows are stored bottom row first.
    const std::uint8_t* row = bits + colourOffset + (h - 1 - y) * colourStride;
    const std::uint8_t* mask = hasMask ? bits + maskOffset + (h - 1 - y) * maskStride : nullptr;
    std::uint8_t* out = image.rgba.data() + y * w * 4;
    for (std::size_t x = 0; x < w; ++x) {
      const std::uint8_t* in = row + x * (bitCount / 8);
      // Stored order is blue, green, red.
      out[x * 4 + 0] = in[2];
      out[x * 4 + 1] = in[1];
      out[x * 4 + 2] = in[0];
      std::uint8_t alpha = 255;
      if (bitCount == 32 && anyAlpha) {
        alpha = in[3];
      } else if (mask != nullptr && (mask[x / 8] & (0x80 >> (x % 8))) != 0) {
        alpha = 0;  // a set mask bit means transparent
      }
      out[x * 4 + 3] = alpha;
    }
  }
  return image;
}

}  // namespace zorvik::gtk
