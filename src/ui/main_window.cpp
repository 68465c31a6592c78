/*
 * Creates and runs the program's main window. loadWindow registers the class, builds the menu bar,
 * creates and centres the window, sets its icons and font, adds BrowserBox and then runs the
 * created event. handleMessage receives the platform's messages: until loading ends it handles
 * only the two destroy messages, and afterwards tray, menu, focus, drag, paint and shell-restart
 * messages become program events. preTranslateMessage maps key presses to the menu bar's
 * accelerators, Escape and Tab. Destruction is posted: requestDestroy queues a private message,
 * and WM_NCDESTROY clears the handle and tells the owner the window is gone.
 */
#include "ui/main_window.h"

#include "web/browser_box.h"

namespace zorvik {

namespace {

// The low 16 bits, where a command message carries its identifier and an activate message its
// state; for example 0x00020005 gives 5.
std::uint32_t lowWord(std::uintptr_t value) { return static_cast<std::uint32_t>(value & 0xFFFF); }

// Command identifiers from here up belong to the platform, not to the program's menu entries.
constexpr std::uint32_t FirstPlatformCommand = 57600;

// Division truncated toward zero, as the placement needs for screens smaller than the window.
std::int32_t centred(std::int32_t screen, std::int32_t size) { return (screen - size) / 2; }

}  // namespace

// The tray icon is bound to the platform's tray port here; the icon itself is set later through
// trayIcon().
MainWindow::MainWindow(Platform& platform, ApplicationIcons& icons, WindowDefinition& definition,
                       LiveChanged liveChanged)
    : platform_(platform),
      icons_(icons),
      definition_(definition),
      liveChanged_(std::move(liveChanged)),
      trayIcon_(platform.tray) {}

// Defined here rather than in the header because the unique_ptr members need BrowserBox's complete
// type, which the header only forward-declares.
MainWindow::~MainWindow() = default;

WindowDefinition& MainWindow::definition() { return definition_; }

bool MainWindow::loadWindow() {
  // Until the created event nothing the platform raises reaches a program handler.
  loading_ = true;
  WindowPort& windows = platform_.window;
  const WindowSettings& settings = definition().settings;

  // The class is registered once per process, and a later window finds it already there. It
  // redraws on horizontal or vertical resize, receives double clicks and has no background brush,
  // so WM_PAINT below fills the background.
  if (!windows.classExists(MainWindowClassName)) {
    windows.registerClass({MainWindowClassName, win::CsVRedraw | win::CsHRedraw | win::CsDblClks,
                           true, win::NullBrush});
  }

  // The bar is built before the window so it can be handed to createWindow; its accelerators are
  // kept for preTranslateMessage.
  MenuBar bar = buildMenuBar(platform_.menu, definition().menuEntries);
  accelerators_ = bar.accelerators;

  // The window is centred on the screen from the stored size. A 1024-pixel screen and an 800-pixel
  // width give x = 112; a 600-pixel screen and a 700-pixel height give y = -50, so the window
  // overhangs both edges equally.
  const std::int32_t x = centred(windows.systemMetrics(win::SmCxScreen), settings.width);
  const std::int32_t y = centred(windows.systemMetrics(win::SmCyScreen), settings.height);

  WindowCreation request;
  request.exStyle = 0;
  request.className = MainWindowClassName;
  request.title = settings.title;
  request.style = windowStyle(settings);
  request.x = x;
  request.y = y;
  request.width = settings.width;
  request.height = settings.height;
  request.parent = 0;
  request.menuOrId = bar.menu;
  // The window procedure is this object, so messages sent during creation already reach
  // handleMessage, where loading_ limits them to the destroy messages.
  handle_ = windows.createWindow(request, this);
  // Without a window the menu bar has no owner to destroy it, so it is destroyed here, and
  // loading_ is cleared.
  if (handle_ == 0) {
    platform_.menu.destroyMenu(bar.menu);
    loading_ = false;
    return false;
  }
  // The owner records the window as live only once its handle exists.
  if (liveChanged_) liveChanged_(this);

  const Rect outer = windows.windowRect(handle_);
  // Creation may give the window an outer size other than the one asked for. The window is then
  // moved back to the centred place at the stored size, with a repaint.
  if (outer.right - outer.left != settings.width || outer.bottom - outer.top != settings.height) {
    windows.moveWindow(handle_, x, y, settings.width, settings.height, true);
  }

  // The large and the small icon are both taken from the application icons, chosen by size.
  windows.sendMessage({handle_, win::WmSetIcon, win::IconBig,
                       static_cast<std::intptr_t>(icons_.icon(LargeIconSize))});
  windows.sendMessage({handle_, win::WmSetIcon, win::IconSmall,
                       static_cast<std::intptr_t>(icons_.icon(SmallIconSize))});
  // Sets the default GUI font, with a redraw.
  windows.sendMessage(
      {handle_, win::WmSetFont, windows.stockObject(win::DefaultGuiFont), win::SetFontRedraw});

  // The first control is BrowserBox; at() throws std::out_of_range when the definition has no
  // control.
  const ControlDefinition& control = definition().controls.at(0);
  const ChildPlacement placement{control.left, control.top, control.width, control.height,
                                 controlStyle(control)};
  // The callback lets BrowserBox report that its window is gone; see onBrowserBoxGone.
  browserBox_ = BrowserBox::create(platform_, handle_, placement, control.settingsRecord,
                                   [this](BrowserBox& box) { onBrowserBoxGone(box); });
  if (!browserBox_) return false;  // the window stays; the owner ends the program
  // SwShowNa shows the host window without activating it; an invisible control is hidden instead.
  windows.showWindow(browserBox_->hostWindow(), control.visible ? win::SwShowNa : win::SwHide);

  // Handling starts before the created event, so messages its handler causes, such as tray or menu
  // messages, already reach the program.
  loading_ = false;
  if (definition().onCreated) definition().onCreated();

  // The moved and resized events follow; the program binds no handler to them.
  if (handle_ != 0 && settings.visible) windows.showWindow(handle_, win::SwShow);
  // Returns true even if the created event destroyed the window at once: handle_ is then 0 and the
  // window is not shown.
  return true;
}

bool MainWindow::isVisible() { return platform_.window.isWindowVisible(handle_); }

// The stored setting follows the call, so later reads of settings.visible agree with the window.
void MainWindow::setVisible(bool on) {
  definition().settings.visible = on;
  platform_.window.showWindow(handle_, on ? win::SwShow : win::SwHide);
}

// Only Centred acts, and only on a visible window; any other position, or a hidden window, just
// stores the setting. The handlers therefore show the window before setting its position.
void MainWindow::setPosition(WindowPosition position) {
  definition().settings.position = position;
  if (!isVisible()) return;
  if (position == WindowPosition::Centred) centre();
}

// A minimised or maximised window is restored first, so the measured rectangle is its normal one.
// For example, a 1280 by 720 screen and a 400 by 300 window give (440, 210); the window moves only
// if it is not already there.
void MainWindow::centre() {
  WindowPort& windows = platform_.window;
  if (windows.isIconic(handle_) || windows.isZoomed(handle_)) {
    windows.showWindow(handle_, win::SwRestore);
  }
  const Rect outer = windows.windowRect(handle_);
  const std::int32_t x = centred(windows.systemMetrics(win::SmCxScreen), outer.right - outer.left);
  const std::int32_t y = centred(windows.systemMetrics(win::SmCyScreen), outer.bottom - outer.top);
  if (x != outer.left || y != outer.top) {
    // SwpNoSize keeps the size, and the z-order and activation are left alone, so only the
    // position changes.
    windows.setWindowPos(handle_, {x, y, x, y},
                         win::SwpNoSize | win::SwpNoZOrder | win::SwpNoActivate);
  }
}

// Destruction is posted rather than done here, so the caller, such as a menu handler, finishes
// before the window goes. The flag is checked when the message arrives and is cleared there and at
// WM_NCDESTROY, so further queued requests do nothing.
void MainWindow::requestDestroy() {
  destroyPending_ = true;
  platform_.window.postMessage({handle_, DestroyRequestMessage, 0, 0});
}

// Only the current box is moved aside. browserBox_ becomes null, so focus and Tab code no longer
// use the box, and the object itself is released at WM_NCDESTROY.
void MainWindow::onBrowserBoxGone(BrowserBox& box) {
  if (browserBox_.get() == &box) closedBrowserBox_ = std::move(browserBox_);
}

// Returns a result for messages it handles itself, and nullopt to leave a message to the default
// handling.
std::optional<std::intptr_t> MainWindow::handleMessage(const Message& message) {
  WindowPort& windows = platform_.window;
  switch (message.message) {
    // Handled even while loading, so a window destroyed during creation still releases its menu
    // bar and tray icon. The default handling runs first; the menu is detached before it is
    // destroyed, and setTrayIcon with no image removes the icon.
    case win::WmDestroy: {
      windows.defWindowProc(message);
      const MenuHandle bar = platform_.menu.getMenu(handle_);
      platform_.menu.setMenu(handle_, 0);
      if (bar != 0) platform_.menu.destroyMenu(bar);
      trayIcon_.setTrayIcon(handle_, nullptr, 0, nullptr);
      return 0;
    }
    // This is the last message: the closed BrowserBox is released, the handle is cleared and the
    // owner is told the window is gone. Remembered focus and any pending destroy request are
    // dropped with it.
    case win::WmNcDestroy: {
      windows.defWindowProc(message);
      closedBrowserBox_.reset();
      handle_ = 0;
      if (liveChanged_) liveChanged_(nullptr);
      rememberedFocus_ = 0;
      destroyPending_ = false;
      return 0;
    }
    default:
      break;
  }
  // While loading, every other message goes to the default handling.
  if (loading_) return std::nullopt;

  switch (message.message) {
    case TrayCallbackMessage: {
      // The tray reports the mouse message in lParam; messages that map to None are swallowed
      // without an event.
      const TrayEvent event = trayEventType(message.lParam);
      if (event != TrayEvent::None && definition().onTrayEvent) definition().onTrayEvent(event);
      return 0;
    }
    case DestroyRequestMessage:
      if (destroyPending_) {
        destroyPending_ = false;
        windows.destroyWindow(handle_);
      }
      return 0;
    case win::WmCommand:
      // The command identifier is in the low word of wParam, whether it comes from a menu or from
      // an accelerator sent by preTranslateMessage.
      onMenuCommand(lowWord(message.wParam));
      return 0;
    case win::WmClose:
      // Neither close-query event has a handler, so the close is never refused: the default
      // handling destroys the window.
      return std::nullopt;
    // The default handling still runs, but the result is 1, so the window never objects to the
    // session ending.
    case win::WmQueryEndSession:
      windows.defWindowProc(message);
      return 1;
    // On deactivation the focused child is remembered, so WM_SETFOCUS can give focus back to it.
    case win::WmActivate:
      if (lowWord(message.wParam) == win::WaInactive) {
        const WindowHandle focused = windows.focus();
        if (focused != 0 && windows.isChild(handle_, focused)) rememberedFocus_ = focused;
      }
      return std::nullopt;
    case win::WmSetFocus:
      applyFocusRule();
      return 0;
    // Posting a caption hit makes a click anywhere in the client area start a window drag.
    case win::WmLButtonDown:
      if (definition().settings.dragAnywhere) {
        windows.postMessage(
            {handle_, win::WmNcLButtonDown, static_cast<std::uintptr_t>(win::HtCaption), 0});
      }
      return std::nullopt;
    // The window class has no background brush, so the background colour is painted here.
    case win::WmPaint:
      windows.paintBackground(handle_, definition().settings.backColour);
      return 0;
    default:
      break;
  }
  // The shell's restart message has no fixed number; 0 means none is known, so nothing matches.
  const std::uint32_t restart = platform_.tray.shellRestartMessage();
  if (restart != 0 && message.message == restart) {
    // The shell lost every tray icon when it restarted; without ours a hidden window could be
    // neither reached nor ended.
    trayIcon_.restoreAfterShellRestart();
    return 0;
  }
  return std::nullopt;
}

// For example, identifier MenuCommandBase + 4 runs entry 4's selected handler. Identifiers past
// the last entry, and entries without a handler, do nothing.
void MainWindow::onMenuCommand(std::uint32_t command) {
  // Identifiers below MenuCommandBase belong to other components.
  if (command >= FirstPlatformCommand || command < MenuCommandBase) return;
  const std::size_t index = command - MenuCommandBase;
  const std::vector<MenuEntry>& entries = definition().menuEntries;
  if (index >= entries.size()) return;
  if (entries[index].selected) entries[index].selected();
}

// The remembered child is used once, and only if it is still a window inside this one. Otherwise
// focus goes to BrowserBox when it exists and its control is visible, enabled and focusable.
void MainWindow::applyFocusRule() {
  WindowPort& windows = platform_.window;
  const WindowHandle remembered = rememberedFocus_;
  rememberedFocus_ = 0;
  if (remembered != 0 && windows.isWindow(remembered) && windows.isChild(handle_, remembered)) {
    windows.setFocus(remembered);
    return;
  }
  const ControlDefinition& control = definition().controls.at(0);
  if (browserBox_ && control.visible && !control.disabled && control.focusable) {
    windows.setFocus(browserBox_->hostWindow());
  }
}

bool MainWindow::moveFocusAmongControls() {
  // BrowserBox is the only focusable control, so the focus never leaves it: only a focus outside
  // it moves there.
  WindowPort& windows = platform_.window;
  if (!browserBox_) return true;
  const WindowHandle host = browserBox_->hostWindow();
  const WindowHandle focused = windows.focus();
  // A focus of 0 or one outside the host fails both tests, so it is moved into the host.
  if (focused != host && !windows.isChild(host, focused)) windows.setFocus(host);
  // Always true, so Tab never reaches the focused window.
  return true;
}

bool MainWindow::preTranslateMessage(const Message& message) {
  if (message.message != win::WmKeyDown && message.message != win::WmSysKeyDown) return false;
  WindowPort& windows = platform_.window;
  // A negative key state means the key is down.
  const bool ctrl = windows.keyState(win::VkControl) < 0;
  const bool shift = windows.keyState(win::VkShift) < 0;
  const bool alt = windows.keyState(win::VkMenu) < 0;
  const auto key = static_cast<std::uint32_t>(message.wParam);

  // An accelerator matches only the exact Ctrl and Shift state, and only with Alt up. The first
  // match sends its command synchronously, as a menu selection would.
  for (const Accelerator& accelerator : accelerators_) {
    if (accelerator.virtualKey == key && accelerator.ctrl == ctrl && accelerator.shift == shift &&
        !alt) {
      windows.sendMessage({handle_, win::WmCommand, accelerator.command, 0});
      return true;
    }
  }
  // Escape counts only with no modifier; without escapeCloses it is left to the focused window.
  if (key == win::VkEscape && !ctrl && !shift && !alt) {
    if (definition().settings.escapeCloses) {
      windows.sendMessage({handle_, win::WmClose, 0, 0});
      return true;
    }
    return false;
  }
  // Shift is not checked, so Tab and Shift+Tab both move focus into BrowserBox.
  if (key == win::VkTab && !ctrl && !alt) return moveFocusAmongControls();
  return false;
}

}  // namespace zorvik
