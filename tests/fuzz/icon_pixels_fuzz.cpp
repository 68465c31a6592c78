// libFuzzer target: the GTK adapter's decoder of one ICO image (header, colour rows of either
// bit count with their stride, AND mask) must handle any bytes without reading outside them,
// and whatever it accepts must be a whole RGBA picture of the size it reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/gtk/win32_emulation/icon_pixels.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly `size` bytes, so AddressSanitizer catches a read one past the end.
  std::vector<std::uint8_t> bytes(data, data + size);
  const auto pixels =
      zorvik::gtk::decodeIconPixels(bytes.empty() ? nullptr : bytes.data(), bytes.size());
  if (pixels.has_value()) {
    const bool whole = pixels->width > 0 && pixels->height > 0 && pixels->width <= 1024 &&
                       pixels->height <= 1024 &&
                       pixels->rgba.size() == static_cast<std::size_t>(pixels->width) *
                                                  static_cast<std::size_t>(pixels->height) * 4;
    if (!whole) std::abort();
  }
  return 0;
}
