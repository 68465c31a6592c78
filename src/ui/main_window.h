#pragma once
// MainWindow: the program's only top-level window, made from its fixed definition. It owns
// BrowserBox, its menu bar and the tray icon, turns the platform's messages into the program's
// events, and offers the window operations the handlers use.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/platform.h"
#include "platform/window_procedure.h"
#include "services/application_icons.h"
#include "ui/menu_builder.h"
#include "ui/tray_icon.h"
#include "ui/window_definition.h"

namespace zorvik {

class BrowserBox;

inline constexpr const char* MainWindowClassName = "ZorvikMainWindow";

class MainWindow : public WindowProcedure {
 public:
  // Told with this window once its platform window exists, and with null once it is gone (after
  // WM_NCDESTROY); the owner keeps its table of live windows by it.
  using LiveChanged = std::function<void(MainWindow*)>;

  // `definition` and `icons` belong to the owner and outlive the window.
  MainWindow(Platform& platform, ApplicationIcons& icons, WindowDefinition& definition,
             LiveChanged liveChanged);
  ~MainWindow() override;

  // Creates the window and its control, runs the created event, and shows the window. False when
  // the window or BrowserBox could not be made.
  bool loadWindow();

  bool isVisible();
  void setVisible(bool on);
  void setPosition(WindowPosition position);
  void requestDestroy();

  std::optional<std::intptr_t> handleMessage(const Message& message) override;
  // The window's keyboard settings, applied while the event loop pre-translates a key message
  // addressed to this window or to a window inside it. True when the key was consumed.
  bool preTranslateMessage(const Message& message);

  WindowHandle handle() const { return handle_; }
  WindowDefinition& definition();
  TrayIcon& trayIcon() { return trayIcon_; }
  BrowserBox* browserBox() { return browserBox_.get(); }
  bool destroyPending() const { return destroyPending_; }

 private:
  // BrowserBox's window is gone; the view is freed with the window's own state.
  void onBrowserBoxGone(BrowserBox& box);
  void centre();
  void onMenuCommand(std::uint32_t command);
  void applyFocusRule();
  bool moveFocusAmongControls();

  Platform& platform_;
  ApplicationIcons& icons_;
  WindowDefinition& definition_;
  LiveChanged liveChanged_;
  WindowHandle handle_ = 0;
  bool loading_ = false;
  bool destroyPending_ = false;
  WindowHandle rememberedFocus_ = 0;
  std::vector<Accelerator> accelerators_;
  TrayIcon trayIcon_;
  std::unique_ptr<BrowserBox> browserBox_;
  // A view whose window is gone; released when the main window's own state goes.
  std::unique_ptr<BrowserBox> closedBrowserBox_;
};

}  // namespace zorvik
