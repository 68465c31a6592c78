#pragma once
// The application icon's images, shared by the program's windows.
#include <cstdint>

#include "platform/window_port.h"

namespace zorvik {

// The sizes the program asks for: the window's large (Alt+Tab) and small (caption) icon.
inline constexpr std::int32_t LargeIconSize = 32;
inline constexpr std::int32_t SmallIconSize = 16;

class ApplicationIcons {
 public:
  explicit ApplicationIcons(WindowPort& windows) : windows_(windows) {}

  // The image of `size` (SmallIconSize, else the large one), both loaded on the first request and
  // owned here until release. 0 when the resource could not be loaded.
  IconHandle icon(std::int32_t size);
  // Destroys the images loaded so far; a later request does not load them again.
  void release();

 private:
  WindowPort& windows_;
  IconHandle large_ = 0;
  IconHandle small_ = 0;
  bool requested_ = false;
};

}  // namespace zorvik
