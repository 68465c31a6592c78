#pragma once
// One row of a menu as the program builds it from its menu entries: what AppendMenuA is given for
// it, and for a submenu its own rows. Ports that take a whole menu at once (a tray host that shows
// an icon's menu by itself) receive the rows.
#include <cstdint>
#include <string>
#include <vector>

namespace zorvik {

struct MenuRow {
  std::uint32_t flags = 0;        // MF_STRING, MF_SEPARATOR or MF_POPUP, with MF_GRAYED, MF_CHECKED
  std::uint32_t command = 0;      // the command identifier of the row's entry
  std::string text;               // code page 936: the caption, then a tab and the shortcut's name
  std::vector<MenuRow> children;  // the submenu's rows of an MF_POPUP row
  bool operator==(const MenuRow&) const = default;
};

}  // namespace zorvik
