// Destruction, closing, activation and focus, visibility and the window tree: what the main
// window's clean-up (its WM_DESTROY and WM_NCDESTROY handlers), its close handling and its focus
// rule count on.
#include <vector>

#include "platform/win_values.h"
#include "port_contract.h"

namespace zorvik::contract {
namespace {

// WM_ACTIVATE's low word besides WA_INACTIVE.
constexpr std::uintptr_t WaActive = 1;
constexpr std::uintptr_t WaClickActive = 2;

using Log = std::vector<Received>;  // what the windows received, in order

TEST_P(PortContract, DestroyReachesTheWindowThenItsChildrenAndNcDestroyTheChildrenFirst) {
  RecordingProcedure& proc = procedure({win::WmDestroy, win::WmNcDestroy});
  const WindowHandle top = create(proc);
  const WindowHandle child = create(proc, top, win::WsVisible);
  const WindowHandle grandchild = create(proc, child, win::WsVisible);
  ASSERT_NE(grandchild, 0u);

  ASSERT_TRUE(windows().destroyWindow(top));
  // Each window is still a window while it gets its last two messages.
  EXPECT_EQ(log_, (Log{{top, win::WmDestroy, 0, true},
                       {child, win::WmDestroy, 0, true},
                       {grandchild, win::WmDestroy, 0, true},
                       {grandchild, win::WmNcDestroy, 0, true},
                       {child, win::WmNcDestroy, 0, true},
                       {top, win::WmNcDestroy, 0, true}}));
  for (WindowHandle window : {top, child, grandchild}) EXPECT_FALSE(windows().isWindow(window));
  EXPECT_FALSE(windows().destroyWindow(top)) << "a window is destroyed only once";
  log_.clear();
  EXPECT_EQ(windows().sendMessage({child, win::WmDestroy, 0, 0}), 0);
  EXPECT_TRUE(log_.empty()) << "a destroyed window's procedure hears nothing more";
}

TEST_P(PortContract, DestroyingAChildLeavesItsParentAndSiblings) {
  RecordingProcedure& proc = procedure({win::WmDestroy, win::WmNcDestroy});
  const WindowHandle top = create(proc);
  const WindowHandle first = create(proc, top, win::WsVisible);
  const WindowHandle second = create(proc, top, win::WsVisible);
  ASSERT_NE(second, 0u);

  ASSERT_TRUE(windows().destroyWindow(first));
  EXPECT_EQ(log_, (Log{{first, win::WmDestroy, 0, true}, {first, win::WmNcDestroy, 0, true}}));
  EXPECT_TRUE(windows().isWindow(top));
  EXPECT_TRUE(windows().isWindow(second));
  EXPECT_FALSE(windows().isWindow(first));
}

TEST_P(PortContract, ParentsAndDescendants) {
  RecordingProcedure& proc = procedure({});
  const WindowHandle top = create(proc);
  const WindowHandle child = create(proc, top, win::WsVisible);
  const WindowHandle grandchild = create(proc, child, win::WsVisible);
  ASSERT_NE(grandchild, 0u);
  EXPECT_EQ(windows().parentOf(top), 0u);
  EXPECT_EQ(windows().parentOf(child), top);
  EXPECT_EQ(windows().parentOf(grandchild), child);
  EXPECT_TRUE(windows().isChild(top, child));
  EXPECT_TRUE(windows().isChild(top, grandchild));
  EXPECT_FALSE(windows().isChild(child, top));
  EXPECT_FALSE(windows().isChild(top, top));
}

// How WM_CLOSE reaches the window and whether the window's procedure takes it.
enum class CloseBy { Send, PostAndDispatch, DefaultHandling, SystemCommand };
// WM_SYSCOMMAND's command of the close button, the window menu's Close and Alt+F4.
constexpr std::uintptr_t ScClose = 0xF060;
struct CloseCase {
  const char* what;
  CloseBy by;
  bool procedureTakesClose;
  bool destroyed;
};

TEST_P(PortContract, CloseLeftToTheDefaultHandlingDestroysTheWindow) {
  const CloseCase cases[] = {
      {"sent, left to the default", CloseBy::Send, false, true},
      {"sent, taken by the window", CloseBy::Send, true, false},
      {"posted and dispatched, left to the default", CloseBy::PostAndDispatch, false, true},
      {"posted and dispatched, taken by the window", CloseBy::PostAndDispatch, true, false},
      {"given to the default handling directly", CloseBy::DefaultHandling, true, true},
      {"the close command, left to the default", CloseBy::SystemCommand, false, true},
      {"the close command, taken by the window", CloseBy::SystemCommand, true, false},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.what);
    log_.clear();
    RecordingProcedure& proc = procedure({win::WmClose, win::WmDestroy});
    if (c.procedureTakesClose) proc.taken = {win::WmClose};
    const WindowHandle window = create(proc);
    ASSERT_NE(window, 0u);
    const Message close{window, win::WmClose, 0, 0};
    switch (c.by) {
      case CloseBy::Send:
        windows().sendMessage(close);
        break;
      case CloseBy::PostAndDispatch: {
        ASSERT_TRUE(windows().postMessage(close));
        Message taken;
        ASSERT_EQ(loop().getMessage(taken), GetMessageResult::Message);
        ASSERT_EQ(taken, close);
        loop().dispatchMessage(taken);
        break;
      }
      case CloseBy::DefaultHandling:
        windows().defWindowProc(close);
        break;
      case CloseBy::SystemCommand:
        // Its default handling sends WM_CLOSE.
        windows().sendMessage({window, win::WmSysCommand, ScClose, 0});
        break;
    }
    EXPECT_EQ(windows().isWindow(window), !c.destroyed);
    Log expected;
    if (c.by != CloseBy::DefaultHandling) expected.push_back({window, win::WmClose, 0, true});
    if (c.destroyed) expected.push_back({window, win::WmDestroy, 0, true});
    EXPECT_EQ(log_, expected);
  }
}

TEST_P(PortContract, ActivationLeftToTheDefaultHandlingGivesTheWindowTheFocus) {
  const struct {
    std::uintptr_t state;
    bool focused;
  } cases[] = {{WaActive, true}, {WaClickActive, true}, {win::WaInactive, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "WM_ACTIVATE with " << c.state);
    log_.clear();
    RecordingProcedure& proc = procedure({win::WmSetFocus});
    const WindowHandle window = create(proc);
    ASSERT_NE(window, 0u);
    windows().defWindowProc({window, win::WmActivate, c.state, 0});
    EXPECT_EQ(windows().focus() == window, c.focused);
    EXPECT_EQ(!log_.empty() && log_.back().window == window, c.focused)
        << "the window hears of the focus it got";
    windows().destroyWindow(window);
  }
}

TEST_P(PortContract, FocusMovesWithKillFocusToTheOldWindowAndSetFocusToTheNew) {
  RecordingProcedure& proc = procedure({win::WmSetFocus, win::WmKillFocus});
  const WindowHandle top = create(proc);
  const WindowHandle first = create(proc, top, win::WsVisible);
  const WindowHandle second = create(proc, top, win::WsVisible);
  ASSERT_NE(second, 0u);

  windows().setFocus(first);
  ASSERT_EQ(windows().focus(), first);
  log_.clear();
  EXPECT_EQ(windows().setFocus(second), first) << "setFocus answers the window that had it";
  EXPECT_EQ(windows().focus(), second);
  EXPECT_EQ(log_,
            (Log{{first, win::WmKillFocus, second, true}, {second, win::WmSetFocus, first, true}}));

  windows().destroyWindow(second);
  EXPECT_NE(windows().focus(), second) << "the focus never names a destroyed window";
}

TEST_P(PortContract, ShowWindowAnswersThePreviousVisibility) {
  RecordingProcedure& proc = procedure({});
  const WindowHandle top = create(proc);
  ASSERT_NE(top, 0u);
  const struct {
    std::int32_t command;
    bool wasVisible;
    bool visible;
  } steps[] = {{win::SwShow, false, true},
               {win::SwShow, true, true},
               {win::SwHide, true, false},
               {win::SwHide, false, false}};
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << "ShowWindow " << step.command);
    EXPECT_EQ(windows().showWindow(top, step.command), step.wasVisible);
    EXPECT_EQ(windows().isWindowVisible(top), step.visible);
  }
}

TEST_P(PortContract, AChildIsVisibleOnlyWhileItsParentIs) {
  RecordingProcedure& proc = procedure({});
  const WindowHandle top = create(proc);
  const WindowHandle child = create(proc, top, win::WsVisible);
  ASSERT_NE(child, 0u);
  EXPECT_FALSE(windows().isWindowVisible(child)) << "the parent is hidden";
  windows().showWindow(top, win::SwShow);
  EXPECT_TRUE(windows().isWindowVisible(child));
  windows().showWindow(top, win::SwHide);
  EXPECT_FALSE(windows().isWindowVisible(child));
}

TEST_P(PortContract, ATopLevelWindowIsPlacedAndMovedInScreenCoordinates) {
  // The main window is centred this way: its outer rectangle read, then moved without resizing.
  RecordingProcedure& proc = procedure({});
  const WindowHandle window = create(proc);
  ASSERT_NE(window, 0u);
  EXPECT_EQ(windows().windowRect(window), (Rect{10, 20, 210, 170})) << "as created";
  const Rect client = windows().clientRect(window);
  EXPECT_EQ(client.left, 0);
  EXPECT_EQ(client.top, 0);
  EXPECT_GT(client.right, 0);
  EXPECT_GT(client.bottom, 0);
  EXPECT_LE(client.right, 200) << "the client area lies within the frame";
  EXPECT_LE(client.bottom, 150);

  windows().setWindowPos(window, {300, 200, 300, 200},
                         win::SwpNoSize | win::SwpNoZOrder | win::SwpNoActivate);
  EXPECT_EQ(windows().windowRect(window), (Rect{300, 200, 500, 350}));
  EXPECT_EQ(windows().clientRect(window), client) << "moving keeps the size";
}

TEST_P(PortContract, ShowingAWindowActivatesItAndHidingItDeactivatesIt) {
  RecordingProcedure& proc = procedure({win::WmActivate});
  const WindowHandle window = create(proc);
  ASSERT_NE(window, 0u);
  auto activeStates = [&] {
    std::vector<bool> states;
    for (const Received& r : log_) states.push_back((r.wParam & 0xFFFF) != win::WaInactive);
    return states;
  };
  windows().showWindow(window, win::SwShow);
  pumpUntil([&] { return windows().focus() == window; });
  EXPECT_EQ(windows().focus(), window);
  EXPECT_EQ(activeStates(), std::vector<bool>{true});
  windows().showWindow(window, win::SwHide);
  pumpUntil([&] { return log_.size() > 1; });
  EXPECT_EQ(activeStates(), (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace zorvik::contract
