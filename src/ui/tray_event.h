#pragma once
// What the user did to the program's tray icon, as the window's tray event reports it.
#include <cstdint>

namespace zorvik {

enum class TrayEvent : std::int32_t {
  None = 0,  // a mouse message the program does not report
  LeftClick = 1,
  LeftDoubleClick = 2,
  RightClick = 3,  // a right click, or the keyboard's context-menu request
};

}  // namespace zorvik
