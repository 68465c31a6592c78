#include "ui/tray_menu.h"

#include <optional>

#include "ui/main_window.h"
#include "ui/menu_builder.h"

namespace zorvik {

namespace {

// The index of `entry` among `window`'s menu entries when it has something under it.
std::optional<std::size_t> popUpIndex(MainWindow& window, const MenuEntry* entry) {
  const std::vector<MenuEntry>& entries = window.definition().menuEntries;
  if (entries.empty() || entry < entries.data() || entry >= entries.data() + entries.size()) {
    return std::nullopt;
  }
  const auto index = static_cast<std::size_t>(entry - entries.data());
  if (index + 1 >= entries.size() || entries[index + 1].level <= entry->level) {
    return std::nullopt;
  }
  return index;
}

}  // namespace

void popUpTrayMenu(Platform& platform, MainWindow& window, const MenuEntry* entry) {
  const std::optional<std::size_t> index = popUpIndex(window, entry);
  if (!index) return;

  MenuPort& menus = platform.menu;
  const MenuHandle popup = menus.createPopupMenu();
  appendChildren(menus, popup, window.definition().menuEntries, *index);
  const Point pointer = menus.cursorPos();
  menus.setForegroundWindow(window.handle());
  menus.trackPopupMenu(popup, win::TpmRightAlign | win::TpmTopAlign | win::TpmLeftButton,
                       pointer.x - 5, pointer.y - 5, window.handle());
  // Lets the menu's owner see the next click after the menu closed, so the menu dismisses.
  platform.window.postMessage({window.handle(), win::WmNull, 0, 0});
  menus.destroyMenu(popup);
}

void exportTrayMenu(Platform& platform, MainWindow& window, const MenuEntry* entry) {
  const std::optional<std::size_t> index = popUpIndex(window, entry);
  if (!index) return;
  platform.tray.setTrayMenu(window.handle(), TrayIconId,
                            popupRows(window.definition().menuEntries, *index));
}

}  // namespace zorvik
