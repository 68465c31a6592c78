// MainWindow's placement, operations, keys, focus, dragging and painting.
#include "test_support.h"

namespace zorvik::test {
namespace {

TEST(Placement, CentredOnTheWholePrimaryScreenTruncatingTowardZero) {
  struct Case {
    std::int32_t width, height, x, y;
  };
  for (const Case& c : std::vector<Case>{{1920, 1080, 753, 252},
                                         {1024, 768, 305, 96},
                                         {800, 600, 193, 12},
                                         {640, 480, 113, -47},
                                         {413, 574, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Program p;
    p.fake.screenWidth = c.width;
    p.fake.screenHeight = c.height;
    p.start();
    EXPECT_EQ(p.fake.windows[p.handle()].rect, (Rect{c.x, c.y, c.x + 414, c.y + 575}));
  }
}

TEST(Placement, AWindowCreatedAtAnotherSizeIsMovedToTheStoredOne) {
  Program p;
  p.fake.screenWidth = 1024;
  p.fake.screenHeight = 768;
  p.fake.topLevelSizeOverride = Point{400, 500};
  p.start();
  EXPECT_TRUE(p.fake.logged("MoveWindow(0x101,305,96,414,575,1)"));
  EXPECT_EQ(p.fake.windows[p.handle()].rect, (Rect{305, 96, 719, 671}));

  Program q;
  q.start();
  EXPECT_TRUE(only(q.fake.log, {"MoveWindow"}).empty());
}

struct ShownWindow : ::testing::Test {
  Program p;
  void SetUp() override {
    p.fake.screenWidth = 1024;
    p.fake.screenHeight = 768;
    p.start();
    p.fake.clearLog();
  }
  fake::FakeWindow& w() { return p.fake.windows[p.handle()]; }
};

TEST_F(ShownWindow, SetPositionRecentresOnlyAVisibleWindowThatIsElsewhere) {
  // Already centred: nothing moves.
  p.window().setPosition(WindowPosition::Centred);
  EXPECT_TRUE(only(p.fake.log, {"SetWindowPos", "ShowWindow"}).empty());

  // Dragged elsewhere: back to the centre without size, z-order or activation change.
  w().rect = {10, 20, 424, 595};
  p.fake.clearLog();
  p.window().setPosition(WindowPosition::Centred);
  EXPECT_EQ(only(p.fake.log, {"SetWindowPos", "ShowWindow"}),
            std::vector<std::string>{"SetWindowPos(0x101,305,96,0,0,0x15)"});

  // Minimized: restored first, then centred.
  w().iconic = true;
  w().rect = {-32000, -32000, -31586, -31425};
  p.fake.clearLog();
  p.window().setPosition(WindowPosition::Centred);
  EXPECT_EQ(
      only(p.fake.log, {"SetWindowPos", "ShowWindow"}),
      (std::vector<std::string>{"ShowWindow(0x101,9)", "SetWindowPos(0x101,305,96,0,0,0x15)"}));

  // Hidden: the value is only recorded; showing later does not apply it.
  p.window().setVisible(false);
  w().rect = {10, 20, 424, 595};
  p.fake.clearLog();
  p.window().setPosition(WindowPosition::Centred);
  p.window().setVisible(true);
  EXPECT_TRUE(only(p.fake.log, {"SetWindowPos"}).empty());
  EXPECT_EQ(p.window().definition().settings.position, WindowPosition::Centred);
  EXPECT_EQ(w().rect, (Rect{10, 20, 424, 595}));
}

TEST_F(ShownWindow, OnlyTheCentredPositionMovesTheWindow) {
  w().rect = {10, 20, 424, 595};
  for (const WindowPosition position :
       {WindowPosition::Normal, WindowPosition::Minimized, WindowPosition::Maximized}) {
    p.window().setPosition(position);
    EXPECT_EQ(p.window().definition().settings.position, position);
  }
  EXPECT_TRUE(only(p.fake.log, {"SetWindowPos", "ShowWindow"}).empty());
  EXPECT_EQ(w().rect, (Rect{10, 20, 424, 595}));
}

TEST_F(ShownWindow, SetVisibleAlwaysMakesItsShowCall) {
  p.window().setVisible(true);
  p.window().setVisible(false);
  p.window().setVisible(false);
  EXPECT_EQ(only(p.fake.log, {"ShowWindow"}),
            (std::vector<std::string>{"ShowWindow(0x101,5)", "ShowWindow(0x101,0)",
                                      "ShowWindow(0x101,0)"}));
  EXPECT_FALSE(p.window().definition().settings.visible);
  EXPECT_FALSE(p.window().isVisible());
  w().iconic = true;
  p.window().setVisible(true);
  EXPECT_TRUE(p.window().isVisible());  // a shown minimized window counts as visible
}

TEST_F(ShownWindow, RequestDestroyWaitsForTheLoopAndShowAndHideKeepWorking) {
  p.window().requestDestroy();
  EXPECT_TRUE(p.fake.windows[p.handle()].alive);
  EXPECT_EQ(p.fake.log, std::vector<std::string>{"PostMessageA(0x101,0x8065,0x0,0x0)"});
  p.window().setVisible(false);
  p.window().setVisible(true);
  EXPECT_EQ(p.shell.runEventLoop(), 0u);
  EXPECT_TRUE(p.fake.logged("DestroyWindow(0x101)"));
  EXPECT_FALSE(p.fake.windows[0x101].alive);
}

TEST_F(ShownWindow, AStrayDestroyRequestIsIgnored) {
  p.fake.deliver({p.handle(), DestroyRequestMessage, 0, 0});
  EXPECT_TRUE(p.fake.windows[p.handle()].alive);
}

TEST_F(ShownWindow, KeysAtWindowLevel) {
  struct Case {
    const char* name;
    std::uint32_t message;
    std::uint32_t key;
    std::int16_t ctrl, shift, alt;
    bool consumed;
    bool closes;
  };
  const std::vector<Case> cases = {
      {"Esc", win::WmKeyDown, win::VkEscape, 0, 0, 0, true, true},
      {"Ctrl+Esc", win::WmKeyDown, win::VkEscape, -128, 0, 0, false, false},
      {"Shift+Esc", win::WmKeyDown, win::VkEscape, 0, -128, 0, false, false},
      {"Alt+Esc", win::WmSysKeyDown, win::VkEscape, 0, 0, -128, false, false},
      {"Tab", win::WmKeyDown, win::VkTab, 0, 0, 0, true, false},
      {"Shift+Tab", win::WmKeyDown, win::VkTab, 0, -128, 0, true, false},
      {"Ctrl+Tab", win::WmKeyDown, win::VkTab, -128, 0, 0, false, false},
      {"Enter", win::WmKeyDown, 0x0D, 0, 0, 0, false, false},
      {"F1", win::WmKeyDown, 0x70, 0, 0, 0, false, false},
      {"Alt+F4", win::WmSysKeyDown, 0x73, 0, 0, -128, false, false},
      {"Ctrl+A", win::WmKeyDown, 'A', -128, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program q;
    q.start();
    q.fake.ctrlState = c.ctrl;
    q.fake.shiftState = c.shift;
    q.fake.altState = c.alt;
    // Addressed to the page's window: offered up through BrowserBox to MainWindow.
    q.fake.idleScript.push_back([&] {
      q.fake.queue.push_back({q.fake.browserView, c.message, c.key, 0});
    });
    q.fake.idleScript.push_back([&] { q.fake.postMessage({0x101, win::WmNull, 0, 0}); });
    q.fake.idleScript.push_back([&] { throw fake::LoopStarved(); });
    try {
      q.shell.runEventLoop();
    } catch (const fake::LoopStarved&) {
    }
    const bool dispatched =
        q.fake.logged("DispatchMessageA(" + hex(q.fake.browserView) + "," + hex(c.message) + ")");
    EXPECT_EQ(dispatched, !c.consumed);
    EXPECT_EQ(q.fake.logged("SendMessageA(0x101,0x10,0x0,0x0)"), c.closes);
    EXPECT_EQ(q.fake.windows[0x101].alive, !c.closes);
  }
}

TEST_F(ShownWindow, TabKeepsTheFocusInsideTheBrowserAndBringsItBackFromOutside) {
  p.fake.focusWindow = p.fake.browserView;
  p.window().preTranslateMessage({p.fake.browserView, win::WmKeyDown, win::VkTab, 0});
  EXPECT_TRUE(only(p.fake.log, {"SetFocus"}).empty());
  p.fake.focusWindow = p.handle();
  p.window().preTranslateMessage({p.handle(), win::WmKeyDown, win::VkTab, 0});
  EXPECT_EQ(p.fake.focusWindow, p.fake.browserView);
}

TEST_F(ShownWindow, ClosingDestroysAtOnceWithoutAQuestionAndEndsTheLoop) {
  p.fake.idleScript.push_back([&] { p.fake.postMessage({p.handle(), win::WmClose, 0, 0}); });
  EXPECT_EQ(p.shell.runEventLoop(), 0u);
  EXPECT_FALSE(p.fake.windows[0x101].alive);
  EXPECT_EQ(p.shell.mainWindow(), nullptr);
  EXPECT_LT(p.fake.indexOf("Shell_NotifyIconA(2,0x0)"), p.fake.indexOf("PostQuitMessage(0)"));
}

TEST_F(ShownWindow, EndSessionIsAgreedAfterTheDefaultHandling) {
  EXPECT_EQ(p.fake.deliver({p.handle(), win::WmQueryEndSession, 0, 0}), 1);
  EXPECT_TRUE(p.fake.logged("DefWindowProcA(0x101,0x11)"));
  EXPECT_TRUE(p.fake.windows[0x101].alive);
}

TEST_F(ShownWindow, APressOnTheWindowsOwnAreaStartsAMoveButNotInsideTheBrowser) {
  p.fake.deliver({p.handle(), win::WmLButtonDown, 1, 0x00010001});
  EXPECT_EQ(only(p.fake.log, {"PostMessageA", "DefWindowProcA"}),
            (std::vector<std::string>{"PostMessageA(0x101,0xa1,0x2,0x0)",
                                      "DefWindowProcA(0x101,0x201)"}));
  p.fake.clearLog();
  p.fake.deliver({0x102, win::WmLButtonDown, 1, 0});
  p.fake.deliver({p.fake.browserView, win::WmLButtonDown, 1, 0});
  EXPECT_TRUE(only(p.fake.log, {"PostMessageA"}).empty());
}

TEST_F(ShownWindow, PaintsItsOwnAreaWhite) {
  EXPECT_EQ(p.fake.deliver({p.handle(), win::WmPaint, 0, 0}), 0);
  EXPECT_EQ(p.fake.log, std::vector<std::string>{"Paint(0x101,0xffffff)"});
}

TEST_F(ShownWindow, FocusReturnsToTheRememberedWindowOrElseToBrowserBox) {
  // Deactivated while the page had the focus: the page gets it back.
  p.fake.focusWindow = p.fake.browserView;
  p.fake.deliver({p.handle(), win::WmActivate, win::WaInactive, 0});
  p.fake.focusWindow = 0;
  p.fake.clearLog();
  p.fake.deliver({p.handle(), win::WmSetFocus, 0, 0});
  EXPECT_EQ(only(p.fake.log, {"SetFocus"})[0], "SetFocus(" + hex(p.fake.browserView) + ")");

  // Forgotten after use; a remembered window that is gone is skipped for BrowserBox.
  p.fake.clearLog();
  p.fake.deliver({p.handle(), win::WmSetFocus, 0, 0});
  EXPECT_EQ(only(p.fake.log, {"SetFocus"})[0], "SetFocus(0x102)");

  p.fake.focusWindow = p.fake.browserView;
  p.fake.deliver({p.handle(), win::WmActivate, win::WaInactive, 0});
  p.fake.windows[p.fake.browserView].alive = false;
  p.fake.clearLog();
  p.fake.deliver({p.handle(), win::WmSetFocus, 0, 0});
  EXPECT_EQ(only(p.fake.log, {"SetFocus"})[0], "SetFocus(0x102)");
}

TEST_F(ShownWindow, BrowserBoxFollowsItsHostsSizeAndFocus) {
  p.fake.deliver({0x102, win::WmSize, 0, 0});
  EXPECT_TRUE(p.fake.logged("SetWindowPos(" + hex(p.fake.browserView) + ",0,0,405,532,0x14)"));
  p.fake.clearLog();
  p.fake.deliver({0x102, win::WmSetFocus, 0, 0});
  EXPECT_EQ(only(p.fake.log, {"SetFocus"}),
            std::vector<std::string>{"SetFocus(" + hex(p.fake.browserView) + ")"});
}

TEST(Loading, EventsRaisedWhileTheWindowIsBeingMadeReachNoHandler) {
  int trayEvents = 0;
  int exits = 0;
  Program p{withMainDefinition([&](WindowDefinition& definition) {
    definition.onTrayEvent = [&](TrayEvent) { ++trayEvents; };
    definition.menuEntries[ExitEntry].selected = [&] { ++exits; };
  })};
  p.fake.afterCreate = [&](WindowHandle window) {
    if (p.fake.windows[window].parent != 0) return;
    p.fake.deliver({window, TrayCallbackMessage, TrayIconId, win::WmLButtonUp});
    p.fake.deliver({window, win::WmCommand, MenuCommandBase + ExitEntry, 0});
    p.fake.deliver({window, win::WmLButtonDown, 1, 0});
  };
  p.start();
  EXPECT_EQ(trayEvents, 0);
  EXPECT_EQ(exits, 0);
  EXPECT_TRUE(only(p.fake.log, {"PostMessageA"}).empty());

  p.fake.deliver({p.handle(), TrayCallbackMessage, TrayIconId, win::WmLButtonUp});
  EXPECT_EQ(trayEvents, 1);
}

// What a person does with the window after start-up, as the calls the program makes: Enter, F1
// and Tab in the window, a click on the client area, a repaint, hiding and showing it.
std::vector<std::string> callsOfAShortSession(ProgramData data) {
  Program p{std::move(data)};
  p.start();
  for (std::uint32_t key : {win::VkReturn, win::VkF1, win::VkTab}) {
    p.window().preTranslateMessage({p.handle(), win::WmKeyDown, key, 0});
  }
  p.fake.deliver({p.handle(), win::WmLButtonDown, 1, 0});
  p.fake.deliver({p.handle(), win::WmPaint, 0, 0});
  p.window().setVisible(false);
  p.window().setVisible(true);
  p.window().setPosition(WindowPosition::Centred);
  return p.fake.log;
}

TEST(MainWindowDefinition, TheFieldsMarkedRecordedChangeNothingTheProgramDoes) {
  using namespace main_window_values;
  // Both without the program's handlers (withMainDefinition binds none), so that only the
  // settings differ.
  const std::vector<std::string> stored =
      callsOfAShortSession(withMainDefinition([](WindowDefinition&) {}));
  struct Case {
    const char* field;
    SettingEffect effect;
    std::function<void(WindowSettings&)> change;
  };
  const Case cases[] = {
      {"left", leftEffect, [](WindowSettings& s) { s.left = 7; }},
      {"top", topEffect, [](WindowSettings& s) { s.top = 7; }},
      {"focusable", focusableEffect, [](WindowSettings& s) { s.focusable = !focusable; }},
      {"tabOrder", tabOrderEffect, [](WindowSettings& s) { s.tabOrder = 3; }},
      {"tag", tagEffect, [](WindowSettings& s) { s.tag = "tag"; }},
      {"position", positionEffect, [](WindowSettings& s) { s.position = WindowPosition::Normal; }},
      {"movable", movableEffect, [](WindowSettings& s) { s.movable = !movable; }},
      {"enterMovesFocus", enterMovesFocusEffect,
       [](WindowSettings& s) { s.enterMovesFocus = !enterMovesFocus; }},
      {"f1OpensHelp", f1OpensHelpEffect, [](WindowSettings& s) { s.f1OpensHelp = !f1OpensHelp; }},
      {"showInTaskbar", showInTaskbarEffect,
       [](WindowSettings& s) { s.showInTaskbar = !showInTaskbar; }},
      {"shape", shapeEffect, [](WindowSettings& s) { s.shape = 1; }},
      {"alwaysOnTop", alwaysOnTopEffect, [](WindowSettings& s) { s.alwaysOnTop = !alwaysOnTop; }},
      {"keepTitleActive", keepTitleActiveEffect,
       [](WindowSettings& s) { s.keepTitleActive = !keepTitleActive; }},
      // Used fields, to show the comparison sees a difference where there is one.
      {"width", widthEffect, [](WindowSettings& s) { s.width = width + 10; }},
      {"minimizeButton", minimizeButtonEffect,
       [](WindowSettings& s) { s.minimizeButton = !minimizeButton; }},
  };
  std::size_t recorded = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    if (c.effect == SettingEffect::Recorded) ++recorded;
    const auto changed = callsOfAShortSession(
        withMainDefinition([&](WindowDefinition& definition) { c.change(definition.settings); }));
    EXPECT_EQ(changed == stored, c.effect == SettingEffect::Recorded);
  }
  // Every field marked Recorded in main_window.def has its row above.
  std::size_t marked = 0;
#define ZMAIN_WINDOW(field, value, effect) \
  marked += SettingEffect::effect == SettingEffect::Recorded ? 1 : 0;
#include "ui/main_window.def"
#undef ZMAIN_WINDOW
  EXPECT_EQ(recorded, marked);
}

}  // namespace
}  // namespace zorvik::test
