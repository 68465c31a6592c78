#pragma once
// Reading ICO file bytes up to the image: the directory at the start of the file, the entry
// chosen for a wanted width, and the few fields of that image's header a caller needs. Both the
// tray icon (which hands the image to the platform) and the GTK adapter (which decodes the
// built-in icon itself) read ICO files through this one reader, which is the one fuzzed.
// Every offset and size in the bytes is untrusted: nothing here reads outside
// [bytes, bytes + size). No platform header: any layer may use it.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zorvik {

// What the directory header says the file holds.
enum class IcoKind : std::uint16_t { Icon = 1, Cursor = 2 };

// One image inside ICO file bytes. `bits` points into those bytes and is valid as long as they
// are; the header fields are those of its BITMAPINFOHEADER.
struct IcoImage {
  IcoKind kind = IcoKind::Icon;
  const std::uint8_t* bits = nullptr;
  std::uint32_t size = 0;  // at least IcoImageHeaderBytesRead
  std::int32_t width = 0;
  std::int32_t height = 0;  // half the header's height, which counts the mask rows too
  std::uint16_t bitCount = 0;
};

// Width, height and bit count of an image header lie within its first 16 bytes.
inline constexpr std::size_t IcoImageHeaderBytesRead = 16;

// The image the directory lists for `preferredWidth`: the first entry of that width whose colour
// count byte is at least 16, otherwise the last entry. Nothing when the bytes are no icon or
// cursor file, an entry up to the chosen one lies outside them, or the chosen image lies outside
// them or is shorter than IcoImageHeaderBytesRead.
std::optional<IcoImage> findIcoImage(const std::uint8_t* bytes, std::size_t size,
                                     std::int32_t preferredWidth);

// Little-endian fields, as ICO files store them. The caller checks the bounds.
inline std::uint16_t readLe16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline std::uint32_t readLe32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace zorvik
