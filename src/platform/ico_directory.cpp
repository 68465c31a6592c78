#include "platform/ico_directory.h"

namespace zorvik {
namespace {

constexpr std::size_t IcoHeaderSize = 6;
constexpr std::size_t IcoEntrySize = 16;

}  // namespace

std::optional<IcoImage> findIcoImage(const std::uint8_t* bytes, std::size_t size,
                                     std::int32_t preferredWidth) {
  if (bytes == nullptr || size < IcoHeaderSize) return std::nullopt;
  const std::uint16_t type = readLe16(bytes + 2);
  const std::uint16_t count = readLe16(bytes + 4);
  if (readLe16(bytes) != 0 || (type != 1 && type != 2) || count < 1) return std::nullopt;

  // Entries are read only up to the one chosen: a directory that claims more entries than the
  // file holds still yields an image listed before the missing ones.
  const std::uint8_t* chosen = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t offset = IcoHeaderSize + IcoEntrySize * i;
    if (offset > size || size - offset < IcoEntrySize) return std::nullopt;
    const std::uint8_t* entry = bytes + offset;
    chosen = entry;
    if (entry[2] >= 16 && entry[0] == preferredWidth) break;
  }

  const std::uint32_t imageSize = readLe32(chosen + 8);
  const std::uint32_t imageOffset = readLe32(chosen + 12);
  // Written so that neither side can overflow.
  if (imageOffset > size || imageSize > size - imageOffset) return std::nullopt;
  if (imageSize < IcoImageHeaderBytesRead) return std::nullopt;

  IcoImage image;
  image.kind = static_cast<IcoKind>(type);
  image.bits = bytes + imageOffset;
  image.size = imageSize;
  image.width = static_cast<std::int32_t>(readLe32(image.bits + 4));
  image.height = static_cast<std::int32_t>(readLe32(image.bits + 8)) / 2;
  image.bitCount = readLe16(image.bits + 14);
  return image;
}

}  // namespace zorvik
