#include "ui/menu_builder.h"

#include <optional>

namespace zorvik {

namespace {

constexpr std::uint32_t VkF1 = 0x70;
constexpr std::uint32_t VkInsert = 0x2D;
constexpr std::uint32_t VkDelete = 0x2E;

bool hasChildren(const std::vector<MenuEntry>& entries, std::size_t index) {
  return index + 1 < entries.size() && entries[index + 1].level > entries[index].level;
}

// Index of the first entry after `index` that does not lie under it.
std::size_t endOfSubtree(const std::vector<MenuEntry>& entries, std::size_t index) {
  std::size_t next = index + 1;
  while (next < entries.size() && entries[next].level > entries[index].level) ++next;
  return next;
}

std::uint32_t commandOf(std::size_t index) {
  return MenuCommandBase + static_cast<std::uint32_t>(index);
}

std::optional<Accelerator> acceleratorFor(std::uint32_t code, std::uint32_t command) {
  if (code >= 1 && code <= 26) return Accelerator{'A' + code - 1, true, false, command};
  if (code >= 27 && code <= 74) {
    const std::uint32_t group = (code - 27) / 12;
    const std::uint32_t key = VkF1 + (code - 27) % 12;
    return Accelerator{key, group == 1 || group == 3, group == 2 || group == 3, command};
  }
  if (code == 75) return Accelerator{VkInsert, false, false, command};
  if (code == 76) return Accelerator{VkDelete, false, false, command};
  return std::nullopt;
}

}  // namespace

std::string shortcutName(std::uint32_t code) {
  if (code >= 1 && code <= 26) return std::string("Ctrl+") + static_cast<char>('A' + code - 1);
  if (code >= 27 && code <= 74) {
    static const char* const prefixes[] = {"", "Ctrl+", "Shift+", "Ctrl+Shift+"};
    return std::string(prefixes[(code - 27) / 12]) + "F" + std::to_string((code - 27) % 12 + 1);
  }
  if (code == 75) return "Ins";
  if (code == 76) return "Del";
  return "";
}

std::vector<MenuRow> popupRows(const std::vector<MenuEntry>& entries, std::size_t top) {
  std::vector<MenuRow> rows;
  const std::size_t end = endOfSubtree(entries, top);
  std::size_t index = top + 1;
  while (index < end) {
    const MenuEntry& entry = entries[index];
    const bool hidden = (entry.flags & MenuHidden) != 0;
    const std::uint32_t grayed = (entry.flags & MenuDisabled) != 0 ? win::MfGrayed : 0;
    if (hasChildren(entries, index)) {
      if (!hidden) {
        rows.push_back(MenuRow{win::MfPopup | grayed, commandOf(index), entry.caption,
                               popupRows(entries, index)});
      }
      index = endOfSubtree(entries, index);
      continue;
    }
    if (!hidden) {
      std::string text = entry.caption;
      if (entry.shortcut != 0) {
        text += '\t';
        text += shortcutName(entry.shortcut);
      }
      if (text == "-") {
        rows.push_back(MenuRow{win::MfSeparator, commandOf(index), "", {}});
      } else {
        const std::uint32_t checked = (entry.flags & MenuChecked) != 0 ? win::MfChecked : 0;
        rows.push_back(MenuRow{win::MfString | checked | grayed, commandOf(index), text, {}});
      }
    }
    ++index;
  }
  return rows;
}

void appendRows(MenuPort& menus, MenuHandle popup, const std::vector<MenuRow>& rows) {
  for (const MenuRow& row : rows) {
    if ((row.flags & win::MfPopup) != 0) {
      const MenuHandle submenu = menus.createPopupMenu();
      appendRows(menus, submenu, row.children);
      menus.appendMenu(popup, row.flags, submenu, row.text);
    } else {
      menus.appendMenu(popup, row.flags, row.command, row.text);
    }
  }
}

namespace {

void collectAccelerators(const std::vector<MenuEntry>& entries, const std::vector<MenuRow>& rows,
                         std::vector<Accelerator>& accelerators) {
  for (const MenuRow& row : rows) {
    if ((row.flags & win::MfPopup) != 0) {
      collectAccelerators(entries, row.children, accelerators);
    } else if ((row.flags & win::MfSeparator) == 0) {
      const std::uint32_t shortcut = entries[row.command - MenuCommandBase].shortcut;
      if (auto accelerator = acceleratorFor(shortcut, row.command)) {
        accelerators.push_back(*accelerator);
      }
    }
  }
}

}  // namespace

void appendChildren(MenuPort& menus, MenuHandle popup, const std::vector<MenuEntry>& entries,
                    std::size_t top, std::vector<Accelerator>* accelerators) {
  const std::vector<MenuRow> rows = popupRows(entries, top);
  appendRows(menus, popup, rows);
  if (accelerators != nullptr) collectAccelerators(entries, rows, *accelerators);
}

MenuBar buildMenuBar(MenuPort& menus, const std::vector<MenuEntry>& entries) {
  MenuBar bar;
  bar.menu = menus.createMenu();
  std::size_t index = 0;
  while (index < entries.size()) {
    const MenuEntry& top = entries[index];
    if ((top.flags & MenuHidden) == 0) {
      const MenuHandle popup = menus.createPopupMenu();
      appendChildren(menus, popup, entries, index, &bar.accelerators);
      const std::uint32_t grayed = (top.flags & MenuDisabled) != 0 ? win::MfGrayed : 0;
      menus.appendMenu(bar.menu, win::MfPopup | grayed, popup, top.caption);
    }
    index = endOfSubtree(entries, index);
  }
  return bar;
}

}  // namespace zorvik
