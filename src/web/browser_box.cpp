#include "web/browser_box.h"

#include "platform/win_values.h"
#include "services/texts.h"

namespace zorvik {

std::unique_ptr<BrowserBox> BrowserBox::create(Platform& platform, WindowHandle parent,
                                               const ChildPlacement& placement,
                                               const std::vector<std::uint8_t>& settingsRecord,
                                               WindowGone onWindowGone) {
  const std::optional<BrowserBoxSettings> settings = readBrowserBoxSettings(settingsRecord);
  if (!settings) return nullptr;
  std::unique_ptr<BrowserBox> box(new BrowserBox(platform, *settings, std::move(onWindowGone)));
  if (!box->build(placement, parent)) return nullptr;
  return box;
}

BrowserBox::BrowserBox(Platform& platform, BrowserBoxSettings settings, WindowGone onWindowGone)
    : platform_(platform), settings_(std::move(settings)), onWindowGone_(std::move(onWindowGone)) {}

bool BrowserBox::build(const ChildPlacement& placement, WindowHandle parent) {
  WindowPort& windows = platform_.window;
  BrowserPort& browser = platform_.browser;

  if (!windows.classExists(BrowserHostClassName)) {
    windows.registerClass({BrowserHostClassName, win::CsDblClks | win::CsHRedraw | win::CsVRedraw,
                           true, win::WhiteBrush});
  }
  WindowCreation request;
  request.className = BrowserHostClassName;
  request.title = "";
  request.style = placement.style | win::WsChild | win::WsClipSiblings;
  request.x = placement.left;
  request.y = placement.top;
  request.width = placement.width;
  request.height = placement.height;
  request.parent = parent;
  request.menuOrId = BrowserBoxControlId;
  hostWindow_ = windows.createWindow(request, this);
  if (hostWindow_ == 0) return false;

  control_ = browser.createBrowserControl(hostWindow_, windows.clientRect(hostWindow_), this);
  if (control_ == 0) {
    windows.destroyWindow(hostWindow_);
    return false;
  }
  if (!browser.queryWebBrowser(control_)) {
    const BrowserHandle failed = control_;
    control_ = 0;
    browser.destroyControl(failed);
    windows.destroyWindow(hostWindow_);
    return false;
  }
  holdsBrowser_ = true;

  browser.putOffline(control_, settings_.offline ? win::VariantTrue : win::VariantFalse);
  browser.putSilent(control_, settings_.silent ? win::VariantTrue : win::VariantFalse);
  browser.execZoom(control_, clampedTextSize(settings_.textSize));
  if (!settings_.address.empty()) browser.navigate(control_, settings_.address);
  return true;
}

std::optional<std::intptr_t> BrowserBox::handleMessage(const Message& message) {
  Platform& platform = platform_;
  WindowPort& windows = platform.window;
  switch (message.message) {
    case win::WmSize:
      if (control_ != 0) {
        const WindowHandle view = platform.browser.controlWindow(control_);
        if (view != 0) {
          windows.setWindowPos(view, windows.clientRect(hostWindow_),
                               win::SwpNoActivate | win::SwpNoZOrder);
        }
      }
      return 0;
    case win::WmSetFocus:
      if (control_ != 0) {
        const WindowHandle view = platform.browser.controlWindow(control_);
        if (view != 0) windows.setFocus(view);
      }
      return 0;
    case win::WmDestroy:
      if (holdsBrowser_) {
        platform.browser.releaseBrowser(control_);
        holdsBrowser_ = false;
      }
      if (control_ != 0) {
        const BrowserHandle component = control_;
        control_ = 0;
        platform.browser.destroyControl(component);
      }
      return std::nullopt;
    case win::WmNcDestroy: {
      const bool wasCreated = hostWindow_ != 0;
      windows.defWindowProc(message);
      hostWindow_ = 0;
      // The view is no longer there for the window layer; its owner decides when to free it.
      if (wasCreated && onWindowGone_) onWindowGone_(*this);
      return 0;
    }
    default:
      return std::nullopt;
  }
}

bool BrowserBox::beforeNavigate(const std::string&) { return false; }

bool BrowserBox::newWindow(const std::string&) { return false; }

void navigateBrowserBox(Platform& platform, FatalReport& fatal, BrowserBox* box,
                        const char* address) {
  if (box == nullptr || box->control() == 0 || !platform.window.isWindow(box->hostWindow())) {
    fatal.reportFatalError(texts::ViewMissing, 0);
  }
  platform.browser.navigate(box->control(), address);
}

}  // namespace zorvik
