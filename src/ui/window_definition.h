#pragma once
// The fixed definition of the program's one window: settings, event bindings, menu entries and
// controls. Read once at start-up into the shell's window definition table.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/win_values.h"
#include "ui/tray_event.h"

namespace zorvik {

inline constexpr std::uint32_t MainWindowId = 1;
inline constexpr std::uint32_t MenuCommandBase = 20000;
inline constexpr std::uint32_t TrayCallbackMessage = win::WmApp + 100;
inline constexpr std::uint32_t DestroyRequestMessage = win::WmApp + 101;
inline constexpr std::uint32_t TrayIconId = 100;

// Bits of MenuEntry::flags.
inline constexpr std::uint32_t MenuHidden = 1;
inline constexpr std::uint32_t MenuDisabled = 2;
inline constexpr std::uint32_t MenuChecked = 4;

// The entries of MainWindow's menu, by their index in the stored entry list: the hidden top entry,
// then the rows of main_menu.def in its order. An entry's command identifier is MenuCommandBase +
// its index; the handlers are bound to the entries by these names.
enum MainMenuEntry : std::size_t {
  TrayMenuEntry,  // hidden top entry: its children are the tray icon's menu
#define ZMENU_COMMAND(entry, caption, handler) entry,
#define ZMENU_SEPARATOR(entry, caption) entry,
#include "ui/main_menu.def"
#undef ZMENU_COMMAND
#undef ZMENU_SEPARATOR
  MainMenuEntryCount
};

// Where the window is placed when it is shown or its position is set.
enum class WindowPosition : std::int32_t {
  Normal = 0,  // left where it is
  Centred = 1,
  Minimized = 2,
  Maximized = 3,
};

struct MenuEntry {
  std::uint32_t shortcut = 0;  // 0 none; 1..76 see shortcutName()
  std::uint32_t level = 0;     // nesting depth, 0 = top level
  std::uint32_t flags = 0;
  const char* caption = "";        // code page 936; exactly "-" makes a separator
  std::function<void()> selected;  // the program's handler, or empty
};

struct ControlDefinition {
  const char* name = "";
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool visible = true;
  bool disabled = false;
  bool focusable = false;
  std::int32_t tabOrder = 0;
  const char* tag = "";
  // The control's own stored settings record (for BrowserBox: see browser_box_settings.h).
  std::vector<std::uint8_t> settingsRecord;
};

// The settings of a program window. The defaults are neutral; MainWindow's own values are named
// in main_window_values below.
struct WindowSettings {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool visible = false;
  bool disabled = false;
  bool focusable = false;
  std::int32_t tabOrder = 0;
  const char* tag = "";
  const char* title = "";
  std::int32_t borderStyle = 0;
  std::uint32_t backColour = 0;
  bool controlBox = false;
  bool maximizeButton = false;
  bool minimizeButton = false;
  WindowPosition position = WindowPosition::Normal;
  bool movable = false;
  bool enterMovesFocus = false;
  bool escapeCloses = false;
  bool f1OpensHelp = false;
  bool showInTaskbar = false;
  bool dragAnywhere = false;
  std::int32_t shape = 0;
  bool alwaysOnTop = false;
  bool keepTitleActive = false;
};

// Whether the program acts on a stored setting, or only keeps it in the definition.
enum class SettingEffect { Used, Recorded };

// MainWindow's stored settings by name, from main_window.def: `width` and `widthEffect`, ...
namespace main_window_values {
#define ZMAIN_WINDOW(field, value, effect) \
  inline constexpr auto field = value;     \
  inline constexpr SettingEffect field##Effect = SettingEffect::effect;
#include "ui/main_window.def"
#undef ZMAIN_WINDOW
}  // namespace main_window_values

struct WindowDefinition {
  WindowSettings settings;
  std::function<void()> onCreated;
  std::function<void(TrayEvent)> onTrayEvent;
  std::vector<MenuEntry> menuEntries;
  std::vector<ControlDefinition> controls;
};

// MainWindow's definition as the program stores it, with no handler bound yet.
WindowDefinition mainWindowDefinition();

// The window style the settings yield: always WS_CLIPCHILDREN; a caption for a framed window with
// a title; the system menu and the minimize/maximize boxes as the settings say. Never WS_VISIBLE.
std::uint32_t windowStyle(const WindowSettings& settings);

// The window style of a control from its common settings (without WS_CHILD, which the control
// adds itself).
std::uint32_t controlStyle(const ControlDefinition& control);

}  // namespace zorvik
