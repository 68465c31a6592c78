#pragma once
// What this emulates of a Windows resource section:
// [x] the one icon resource, DEFAULT_ICON, built into the executable
// [ ] other resources (version block, string tables) and resource lookups by number
// The application icon resource DEFAULT_ICON: the bytes of resources/default_icon.ico, built into
// the executable (the counterpart of the Windows resource section).
#include <cstddef>
#include <cstdint>

namespace zorvik::gtk {

struct EmbeddedFile {
  const std::uint8_t* bytes;
  std::size_t size;
};

EmbeddedFile defaultIconFile();

}  // namespace zorvik::gtk
