// The web-browser control: it lives in a window of its own inside the host window the view gives
// it, that window goes with destroyControl or with the host, and the view's clean-up (release the
// interface, then destroy the control, from the host's WM_DESTROY) leaves nothing behind.
#include <string>
#include <vector>

#include "platform/win_values.h"
#include "port_contract.h"

namespace zorvik::contract {
namespace {

// What the control reports, recorded; nothing is cancelled.
class RecordingEvents final : public BrowserEvents {
 public:
  std::vector<std::string> navigations;
  std::vector<std::string> newWindows;
  bool beforeNavigate(const std::string& url) override {
    navigations.push_back(url);
    return false;
  }
  bool newWindow(const std::string& url) override {
    newWindows.push_back(url);
    return false;
  }
};

// A top-level window with a child host window, as MainWindow and BrowserBox's host window are.
#define HOST_WINDOWS()                                                                \
  RecordingProcedure& hostProcedure = procedure({win::WmDestroy, win::WmNcDestroy});  \
  const WindowHandle top = create(hostProcedure);                                     \
  ASSERT_NE(top, 0u);                                                                 \
  const WindowHandle host = create(hostProcedure, top, win::WsVisible);               \
  ASSERT_NE(host, 0u);                                                                \
  RecordingEvents events;                                                             \
  auto createControl = [&] {                                                          \
    return browser().createBrowserControl(host, windows().clientRect(host), &events); \
  }

TEST_P(PortContract, TheControlCreatedInAHostWindowIsItsChild) {
  HOST_WINDOWS();
  const BrowserHandle control = createControl();
  ASSERT_NE(control, 0u);
  const WindowHandle view = browser().controlWindow(control);
  ASSERT_NE(view, 0u);
  EXPECT_TRUE(windows().isWindow(view));
  EXPECT_EQ(windows().parentOf(view), host);
  EXPECT_TRUE(windows().isChild(top, view)) << "inside the host's own parent as well";
  EXPECT_TRUE(browser().queryWebBrowser(control));
  browser().releaseBrowser(control);
  browser().destroyControl(control);
}

TEST_P(PortContract, AfterDestroyControlItsWindowIsGoneAndTheHostStays) {
  HOST_WINDOWS();
  const BrowserHandle control = createControl();
  ASSERT_NE(control, 0u);
  const WindowHandle view = browser().controlWindow(control);
  ASSERT_NE(view, 0u);
  browser().destroyControl(control);
  EXPECT_FALSE(windows().isWindow(view));
  EXPECT_EQ(browser().controlWindow(control), 0u);
  EXPECT_TRUE(windows().isWindow(host));
  EXPECT_TRUE(windows().isWindow(top));
}

TEST_P(PortContract, ReleasedThenDestroyedFromTheHostsDestroy) {
  // BrowserBox's clean-up: on the host's WM_DESTROY, release the interface, then destroy the
  // control; the host's destruction then completes.
  HOST_WINDOWS();
  const BrowserHandle control = createControl();
  ASSERT_NE(control, 0u);
  ASSERT_TRUE(browser().queryWebBrowser(control));
  const WindowHandle view = browser().controlWindow(control);
  bool viewAliveAtHostDestroy = false;
  bool viewGoneAfterDestroyControl = false;
  hostProcedure.onMessage = [&](const Message& message) {
    if (message.window != host || message.message != win::WmDestroy) return;
    viewAliveAtHostDestroy = browser().controlWindow(control) == view && windows().isWindow(view);
    browser().releaseBrowser(control);
    browser().destroyControl(control);
    viewGoneAfterDestroyControl = !windows().isWindow(view);
  };
  ASSERT_TRUE(windows().destroyWindow(top));
  EXPECT_TRUE(viewAliveAtHostDestroy) << "the control's window is still there at WM_DESTROY";
  EXPECT_TRUE(viewGoneAfterDestroyControl);
  EXPECT_FALSE(windows().isWindow(host));
  EXPECT_EQ(browser().controlWindow(control), 0u);
  EXPECT_EQ(log_, (std::vector<Received>{{top, win::WmDestroy, 0, true},
                                         {host, win::WmDestroy, 0, true},
                                         {host, win::WmNcDestroy, 0, true},
                                         {top, win::WmNcDestroy, 0, true}}))
      << "the control's own window is not one of the program's procedures";
}

TEST_P(PortContract, DestroyingTheHostTakesTheControlsWindowAndTheControlCanStillBeFreed) {
  HOST_WINDOWS();
  const BrowserHandle control = createControl();
  ASSERT_NE(control, 0u);
  ASSERT_TRUE(browser().queryWebBrowser(control));
  const WindowHandle view = browser().controlWindow(control);
  ASSERT_TRUE(windows().destroyWindow(host));
  EXPECT_FALSE(windows().isWindow(view));
  EXPECT_EQ(browser().controlWindow(control), 0u) << "0 once destroyed";
  browser().releaseBrowser(control);
  browser().destroyControl(control);
  EXPECT_TRUE(windows().isWindow(top));
}

TEST_P(PortContract, NavigateHandsEveryAddressToTheControlTheEmptyOneIncluded) {
  // The view hands its address over unchanged and leaves every judgement to the component, which
  // reports each navigation it starts (where the program could cancel it). The empty address is
  // no exception: Windows reports it as given, WebKit as the http address it then tries.
  HOST_WINDOWS();
  const BrowserHandle control = createControl();
  ASSERT_NE(control, 0u);
  ASSERT_TRUE(browser().queryWebBrowser(control));
  browser().navigate(control, "");
  pumpUntil([&] { return !events.navigations.empty(); });
  EXPECT_FALSE(events.navigations.empty()) << "navigate(\"\") reached no component";

  const std::size_t before = events.navigations.size();
  browser().navigate(control, "about:blank");
  pumpUntil([&] { return events.navigations.size() > before; });
  ASSERT_GT(events.navigations.size(), before);
  EXPECT_EQ(events.navigations.back(), "about:blank");
  EXPECT_TRUE(events.newWindows.empty());
  browser().releaseBrowser(control);
  browser().destroyControl(control);
}

}  // namespace
}  // namespace zorvik::contract
