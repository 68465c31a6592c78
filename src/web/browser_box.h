#pragma once
// BrowserBox: the one control of MainWindow, a child window hosting the platform's web-browser
// component. It binds no handler to the component's events, so every navigation and new-window
// request takes the default: allowed.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/window_procedure.h"
#include "services/fatal_report.h"
#include "web/browser_box_settings.h"

namespace zorvik {

inline constexpr const char* BrowserHostClassName = "ZorvikBrowserHost";
// The view's child-window identifier inside its parent.
inline constexpr std::uint32_t BrowserBoxControlId = 100;

// Where the view sits inside its parent, and the style its owner's control settings give it
// (without WS_CHILD and WS_CLIPSIBLINGS, which the view adds itself).
struct ChildPlacement {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint32_t style = 0;
};

class BrowserBox : public WindowProcedure, public BrowserEvents {
 public:
  // Told once the view's window is gone (WM_NCDESTROY), with the view that is still alive.
  using WindowGone = std::function<void(BrowserBox&)>;

  // Creates the view inside `parent` from its stored settings record (see
  // browser_box_settings.h), or returns null (nothing of it left behind but what the platform
  // destroys with the parent).
  static std::unique_ptr<BrowserBox> create(Platform& platform, WindowHandle parent,
                                            const ChildPlacement& placement,
                                            const std::vector<std::uint8_t>& settingsRecord,
                                            WindowGone onWindowGone);

  WindowHandle hostWindow() const { return hostWindow_; }
  BrowserHandle control() const { return control_; }
  const BrowserBoxSettings& settings() const { return settings_; }

  std::optional<std::intptr_t> handleMessage(const Message& message) override;
  bool beforeNavigate(const std::string& url) override;
  bool newWindow(const std::string& url) override;

 private:
  BrowserBox(Platform& platform, BrowserBoxSettings settings, WindowGone onWindowGone);
  bool build(const ChildPlacement& placement, WindowHandle parent);

  Platform& platform_;
  BrowserBoxSettings settings_;
  WindowGone onWindowGone_;
  WindowHandle hostWindow_ = 0;
  BrowserHandle control_ = 0;  // the component; its window lives inside hostWindow_
  bool holdsBrowser_ = false;  // one IWebBrowser2 reference from creation until WM_DESTROY
};

// Navigates `box` to `address`, handed over unchanged. A missing view (no box, no component, or
// its window gone) ends the program through the fatal report.
void navigateBrowserBox(Platform& platform, FatalReport& fatal, BrowserBox* box,
                        const char* address);

}  // namespace zorvik
