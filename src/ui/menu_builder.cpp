/*
 * Turns a window's flat list of menu entries into platform menus. The list is in tree order: an
 * entry's children follow it with a greater level, and its subtree ends at the next entry whose
 * level is not greater. buildMenuBar makes a pop-up for each visible top entry, popupRows turns
 * that entry's subtree into rows, and appendRows creates the menus from the rows.
 * collectAccelerators walks the same rows, so only items actually appended give accelerators.
 */
#include "ui/menu_builder.h"

#include <optional>

namespace zorvik {

namespace {

// The stored shortcut codes: the letters with Ctrl, then four groups of the twelve function keys
// (alone, with Ctrl, with Shift, with both), then Insert and Delete.
constexpr std::uint32_t FirstLetterCode = 1;        // Ctrl+A
constexpr std::uint32_t LastLetterCode = 26;        // Ctrl+Z
constexpr std::uint32_t FirstFunctionKeyCode = 27;  // F1
constexpr std::uint32_t LastFunctionKeyCode = 74;   // Ctrl+Shift+F12
constexpr std::uint32_t FunctionKeysPerGroup = 12;
constexpr std::uint32_t InsertCode = 75;
constexpr std::uint32_t DeleteCode = 76;
// Bits of a function-key group number: which modifiers the group's keys take.
constexpr std::uint32_t GroupCtrl = 1;
// Group 3 has both bits set, so its keys take Ctrl and Shift together.
constexpr std::uint32_t GroupShift = 2;

// Only the next entry is looked at, since a child directly follows its parent.
bool hasChildren(const std::vector<MenuEntry>& entries, std::size_t index) {
  return index + 1 < entries.size() && entries[index + 1].level > entries[index].level;
}

// Index of the first entry after `index` that does not lie under it.
std::size_t endOfSubtree(const std::vector<MenuEntry>& entries, std::size_t index) {
  // For levels 0,1,2,1,0 the scan stops at index 4 when started from index 0, and at index 3 when
  // started from index 1.
  std::size_t next = index + 1;
  while (next < entries.size() && entries[next].level > entries[index].level) ++next;
  return next;
}

// Derived from the entry's index, not its place among the shown rows, so hidden entries keep their
// identifiers.
std::uint32_t commandOf(std::size_t index) {
  return MenuCommandBase + static_cast<std::uint32_t>(index);
}

// Relies on the letter keys and F1..F12 having consecutive virtual-key codes. For example, code 40
// is 13 past F1's code, giving group 1 (Ctrl only) and key F1 + 1, so Ctrl+F2. Codes outside
// 1..76, 0 included, give no accelerator.
std::optional<Accelerator> acceleratorFor(std::uint32_t code, std::uint32_t command) {
  if (code >= FirstLetterCode && code <= LastLetterCode) {
    return Accelerator{win::VkA + code - FirstLetterCode, true, false, command};
  }
  if (code >= FirstFunctionKeyCode && code <= LastFunctionKeyCode) {
    const std::uint32_t group = (code - FirstFunctionKeyCode) / FunctionKeysPerGroup;
    const std::uint32_t key = win::VkF1 + (code - FirstFunctionKeyCode) % FunctionKeysPerGroup;
    return Accelerator{key, (group & GroupCtrl) != 0, (group & GroupShift) != 0, command};
  }
  if (code == InsertCode) return Accelerator{win::VkInsert, false, false, command};
  if (code == DeleteCode) return Accelerator{win::VkDelete, false, false, command};
  return std::nullopt;
}

}  // namespace

// Uses the same code layout as acceleratorFor. Code 3 gives "Ctrl+C"; code 64 gives index 37,
// which is group 3 and key 2, so "Ctrl+Shift+F2".
std::string shortcutName(std::uint32_t code) {
  if (code >= FirstLetterCode && code <= LastLetterCode) {
    return std::string("Ctrl+") + static_cast<char>('A' + code - FirstLetterCode);
  }
  if (code >= FirstFunctionKeyCode && code <= LastFunctionKeyCode) {
    static const char* const prefixes[] = {"", "Ctrl+", "Shift+", "Ctrl+Shift+"};
    const std::uint32_t index = code - FirstFunctionKeyCode;
    return std::string(prefixes[index / FunctionKeysPerGroup]) + "F" +
           std::to_string(index % FunctionKeysPerGroup + 1);
  }
  if (code == InsertCode) return "Ins";
  if (code == DeleteCode) return "Del";
  return "";
}

// Walks only the direct children of top, skipping over each child's subtree. For levels 0,1,2,1
// and top 0 there are two rows: a pop-up holding entry 2, then entry 3. A hidden child drops its
// whole subtree.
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
        // A submenu row can be grayed but not checked; appendRows ignores its command and passes
        // the submenu handle instead.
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
      // The shortcut name is appended before this test, so only an entry whose caption is exactly
      // "-" and that has no shortcut becomes a separator.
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

// Each submenu is filled before it is appended, so its parent receives a complete pop-up.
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

// Walks the rows rather than the entries, so hidden entries and their subtrees give no
// accelerators. Subtracting MenuCommandBase from a row's command recovers its entry index.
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

// accelerators may be null, for a pop-up built without them.
void appendChildren(MenuPort& menus, MenuHandle popup, const std::vector<MenuEntry>& entries,
                    std::size_t top, std::vector<Accelerator>* accelerators) {
  const std::vector<MenuRow> rows = popupRows(entries, top);
  appendRows(menus, popup, rows);
  if (accelerators != nullptr) collectAccelerators(entries, rows, *accelerators);
}

// Each visible top entry becomes a pop-up on the bar, even if it has no children; hidden ones are
// skipped with their subtrees. Because the loop steps by endOfSubtree, each entry not under an
// earlier one is taken as a top entry.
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
