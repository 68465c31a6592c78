#include "ui/window_definition.h"

#include "services/texts.h"
#include "web/browser_box_settings.h"

namespace zorvik {

WindowDefinition mainWindowDefinition() {
  WindowDefinition definition;
#define ZMAIN_WINDOW(field, value, effect) definition.settings.field = main_window_values::field;
#include "ui/main_window.def"
#undef ZMAIN_WINDOW
  definition.settings.title = texts::MainWindowTitle;

  // The hidden top entry, then the tray menu's rows in the order of main_menu.def, each at the
  // index its name has in MainMenuEntry.
  std::vector<MenuEntry>& entries = definition.menuEntries;
  entries.push_back({0, 0, MenuHidden, texts::MenuTray, {}});
#define ZMENU_COMMAND(entry, caption, handler) entries.push_back({0, 1, 0, texts::caption, {}});
#define ZMENU_SEPARATOR(entry, caption) entries.push_back({0, 1, 0, texts::caption, {}});
#include "ui/main_menu.def"
#undef ZMENU_COMMAND
#undef ZMENU_SEPARATOR

  ControlDefinition browser;
  browser.name = texts::BrowserBoxName;
  browser.left = 2;
  browser.top = 3;
  browser.width = 405;
  browser.height = 532;
  browser.visible = true;
  browser.disabled = false;
  browser.focusable = true;
  browser.tabOrder = 0;
  browser.settingsRecord = storedBrowserBoxRecord();
  definition.controls.push_back(browser);
  return definition;
}

std::uint32_t windowStyle(const WindowSettings& settings) {
  std::uint32_t style = win::WsOverlapped | win::WsClipChildren;
  if (settings.borderStyle != 0 && settings.title != nullptr && settings.title[0] != '\0') {
    style |= win::WsCaption;
  }
  if (settings.controlBox) style |= win::WsSysMenu;
  if (settings.minimizeButton) style |= win::WsMinimizeBox;
  if (settings.maximizeButton) style |= win::WsMaximizeBox;
  if (settings.disabled) style |= win::WsDisabled;
  return style;
}

std::uint32_t controlStyle(const ControlDefinition& control) {
  std::uint32_t style = 0;
  if (control.focusable) style |= win::WsTabStop;
  if (control.disabled) style |= win::WsDisabled;
  return style;
}

}  // namespace zorvik
