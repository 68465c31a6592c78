#pragma once
// The tray menu: popping up an entry's children at the pointer, or handing them to a tray host
// that shows the menu itself.
#include "platform/platform.h"
#include "ui/window_definition.h"

namespace zorvik {

class MainWindow;

// Pops up the children of `entry` (one of `window`'s menu entries) as a context menu at the mouse
// pointer and returns when it has closed; the chosen item arrives later as WM_COMMAND. Nothing
// happens for an entry of another window or one with nothing under it.
void popUpTrayMenu(Platform& platform, MainWindow& window, const MenuEntry* entry);

// Hands the rows of the same pop-up to the tray for `window`'s icon, for tray hosts that show an
// icon's menu themselves; a row chosen there arrives as WM_COMMAND like one chosen from the
// pop-up. Nothing happens for an entry that popUpTrayMenu would not pop up.
void exportTrayMenu(Platform& platform, MainWindow& window, const MenuEntry* entry);

}  // namespace zorvik
