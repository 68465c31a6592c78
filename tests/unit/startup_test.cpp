// Start-up, the event loop's end and tear-down, run end to end on the fake.
#include "test_support.h"

namespace zorvik::test {
namespace {

std::string trayMenuCall() {
  return "SetTrayMenu(0x101,100," + fake::rowsText(definedTrayRows()) + ")";
}

TEST(Startup, RunsEveryStepInOrderAndEndsWithZeroWhenTheWindowCloses) {
  Program p;
  p.fake.idleScript.push_back([&] { p.fake.postMessage({p.handle(), win::WmClose, 0, 0}); });
  EXPECT_EQ(p.shell.runProgram(), 0u);

  const std::vector<std::string> expected = {
      // prepareProcess
      "OleInitialize", "GetModuleFileNameA", "SetCurrentDirectoryA(C:\\Zorvik)",
      "GetCurrentThreadId",
      // loadWindow: class, empty menu bar, place, window, size check, icons, font
      "GetClassInfoA(ZorvikMainWindow)", "RegisterClassA(ZorvikMainWindow,0xb,arrow,5)",
      "CreateMenu=0x201", "GetSystemMetrics(0)", "GetSystemMetrics(1)",
      "CreateWindowExA(0x0,ZorvikMainWindow,Zorvik " ZORVIK_HOME_SITE
      ",0x2ca0000,753,252,414,575,0x0,"
      "0x201)",
      "GetWindowRect(0x101)", "LoadImageA(DEFAULT_ICON,32)", "LoadImageA(DEFAULT_ICON,16)",
      "SendMessageA(0x101,0x80,0x1,0x301)", "DefWindowProcA(0x101,0x80)",
      "SendMessageA(0x101,0x80,0x0,0x302)", "DefWindowProcA(0x101,0x80)", "GetStockObject(17)",
      "SendMessageA(0x101,0x30,0x9011,0x1)", "DefWindowProcA(0x101,0x30)",
      // BrowserBox, created blank and shown without activation
      "GetClassInfoA(ZorvikBrowserHost)", "RegisterClassA(ZorvikBrowserHost,0xb,arrow,0)",
      "CreateWindowExA(0x0,ZorvikBrowserHost,,0x44010000,2,3,405,532,0x101,0x64)",
      "GetClientRect(0x102)", "CreateBrowserControl(0x102,0,0,405,532)", "QueryWebBrowser(0x601)",
      "put_Offline(0)", "put_Silent(-1)", "ExecWB(zoom,2)", "ShowWindow(0x102,8)",
      // onCreated: tray menu and icon, then the user agent, then the first navigation
      trayMenuCall(), "CreateIconFromResourceEx(12840,1,0x30000,64,64,0x0)",
      "Shell_NotifyIconA(0,0x303)", "HeapAlloc(136)", "LoadLibraryA(C:\\Zorvik\\urlmon.dll)",
      "LoadLibraryA(urlmon.dll)", "GetProcAddress(0x401,UrlMkSetSessionOption)",
      "Call(0x501,0x10000001,135,0)", "HeapFree", "IsWindow(0x102)",
      "Navigate(" ZORVIK_HOME_SITE ")",
      // shown, activated; the focus passes to BrowserBox and on into the page, each window that
      // loses it hearing so (WM_KILLFOCUS)
      "ShowWindow(0x101,5)", "DefWindowProcA(0x101,0x6)", "SetFocus(0x101)", "SetFocus(0x102)",
      "DefWindowProcA(0x101,0x8)", "SetFocus(0x103)", "DefWindowProcA(0x102,0x8)",
      "DefWindowProcA(0x103,0x7)",
      // the loop
      "IsWindow(0x101)", "PeekMessageA", "GetMessageA", "PostMessageA(0x101,0x10,0x0,0x0)",
      "TranslateMessage(0x10)", "DispatchMessageA(0x101,0x10)", "DefWindowProcA(0x101,0x10)",
      // destruction: menu bar, tray icon, BrowserBox, then the quit request
      "DestroyWindow(0x101)", "DefWindowProcA(0x101,0x2)", "GetMenu(0x101)", "SetMenu(0x101,0x0)",
      "DestroyMenu(0x201)", "Shell_NotifyIconA(2,0x0)", "DestroyIcon(0x303)", "ReleaseBrowser",
      "DestroyControl", "DefWindowProcA(0x102,0x2)", "DefWindowProcA(0x102,0x82)",
      "DefWindowProcA(0x101,0x82)", "PostQuitMessage(0)", "PeekMessageA", "GetMessageA",
      // tearDown
      "FreeLibrary(0x401)", "DestroyIcon(0x301)", "DestroyIcon(0x302)", "OleUninitialize"};
  EXPECT_EQ(p.fake.log, expected);
  EXPECT_EQ(p.shell.guiThreadId(), 4242u);
  EXPECT_TRUE(p.fake.heapBlocks.empty());
  EXPECT_EQ(p.fake.userAgentsInstalled, std::vector<std::string>{texts::MobileUserAgent});
}

TEST(Startup, TheWindowIsHiddenWhileCreatedRunsAndTheTrayIconComesBeforeItIsShown) {
  bool visibleDuringCreated = true;
  // The handler runs once `p` exists: it may name it.
  Program p{withMainDefinition([&](WindowDefinition& definition) {
    definition.onCreated = [&] { visibleDuringCreated = p.fake.windows[p.handle()].visible; };
  })};
  p.start();
  EXPECT_FALSE(visibleDuringCreated);
  EXPECT_TRUE(p.fake.windows[p.handle()].visible);
}

TEST(Startup, AWindowGoneBeforeTheLoopEndsTheProgramWithZeroWithoutRunningTheLoop) {
  int endSteps = 0;
  // The handler runs once `p` exists: it may name it.
  Program p{[&] {
    ProgramData data = withMainDefinition([&](WindowDefinition& definition) {
      definition.onCreated = [&] { p.fake.destroyWindow(p.handle()); };
    });
    data.endStep = [&] { ++endSteps; };
    return data;
  }()};
  p.shell.prepareProcess();
  p.shell.registerEndStep();
  p.shell.loadStartWindow(MainWindowId);
  EXPECT_FALSE(p.fake.logged("PostQuitMessage(0)"));  // the loop was not entered yet
  EXPECT_EQ(p.shell.runEventLoop(), 0u);
  EXPECT_FALSE(p.fake.logged("GetMessageA"));
  EXPECT_FALSE(p.fake.logged("ShowWindow(0x101,5)"));  // a destroyed window is not shown
  p.shell.tearDown();
  EXPECT_EQ(endSteps, 1);
  EXPECT_TRUE(p.shell.loopEntered());
}

TEST(Startup, HidingTheWindowNeverEndsTheLoop) {
  Program p;
  p.start();
  p.window().setVisible(false);
  EXPECT_TRUE(p.shell.anyProgramWindowAlive());
  p.fake.idleScript.push_back([&] { p.window().requestDestroy(); });
  EXPECT_EQ(p.shell.runEventLoop(), 0u);
  EXPECT_TRUE(p.fake.logged("PostQuitMessage(0)"));
}

TEST(Startup, AFailedWaitDispatchesNothingAndTheLoopGoesOn) {
  // GetMessageA's -1 leaves its MSG as it was, holding the previous turn's message; that message
  // must not be dispatched a second time. A failure on the very first wait has nothing to repeat.
  for (const std::size_t failingCall : {std::size_t{1}, std::size_t{2}}) {
    SCOPED_TRACE(failingCall);
    Program p;
    p.start();
    p.fake.clearLog();
    p.fake.postMessage({p.handle(), 0x0400, 7, 0});  // WM_USER: the window only passes it on
    p.fake.failingGetMessageCalls = {failingCall};
    p.fake.idleScript.push_back([&] { p.fake.postMessage({p.handle(), win::WmClose, 0, 0}); });
    EXPECT_EQ(p.shell.runEventLoop(), 0u);

    std::vector<std::string> expected = {"GetMessageA", "DispatchMessageA(0x101,0x400)",
                                         "GetMessageA", "DispatchMessageA(0x101,0x10)",
                                         "GetMessageA"};
    expected.insert(expected.begin() + 2 * static_cast<std::ptrdiff_t>(failingCall - 1),
                    "GetMessageA=-1");
    EXPECT_EQ(only(p.fake.log, {"GetMessageA", "DispatchMessageA"}), expected);
  }
}

TEST(Startup, FailuresOfStartUpEndWithTheReportAndMinusOne) {
  struct Case {
    const char* name;
    std::function<void(Program&)> arrange;
    const char* message;
    // Null: the program's own definitions.
    std::function<bool(std::map<std::uint32_t, WindowDefinitionEntry>&)> readDefinitions;
  };
  auto nothing = [](Program&) {};
  const std::vector<Case> cases = {
      {"definitions unreadable", nothing, texts::LoadTemplatesFailed, [](auto&) { return false; }},
      {"no MainWindow definition", nothing, texts::LoadStartWindowFailed,
       [](auto&) { return true; }},
      {"window not created", [](Program& p) { p.fake.failCreateMainWindow = true; },
       texts::LoadStartWindowFailed, nullptr},
      {"host not created", [](Program& p) { p.fake.failCreateHostWindow = true; },
       texts::LoadStartWindowFailed, nullptr},
      {"control not created", [](Program& p) { p.fake.failBrowserControl = true; },
       texts::LoadStartWindowFailed, nullptr},
      {"no IWebBrowser2", [](Program& p) { p.fake.failQueryWebBrowser = true; },
       texts::LoadStartWindowFailed, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramData data;
    data.readDefinitions = c.readDefinitions;
    Program p{std::move(data)};
    c.arrange(p);
    EXPECT_EQ(p.exitCodeOf([&] { p.shell.runProgram(); }), 0xFFFFFFFFu);
    ASSERT_EQ(p.fake.messageBoxTexts.size(), 1u);
    EXPECT_EQ(p.fake.messageBoxTexts[0], buildFatalReport(c.message, 0));
    EXPECT_TRUE(p.fake.logged("OleUninitialize"));
    EXPECT_FALSE(p.fake.logged("GetMessageA"));
    EXPECT_FALSE(p.fake.logged("Navigate(" ZORVIK_HOME_SITE ")"));
  }
}

TEST(Startup, AFailedWindowReleasesItsMenuBarAndAFailedViewLeavesTheWindowAlone) {
  Program p;
  p.fake.failCreateMainWindow = true;
  p.exitCodeOf([&] { p.shell.runProgram(); });
  EXPECT_LT(p.fake.indexOf("CreateMenu=0x201"), p.fake.indexOf("DestroyMenu(0x201)"));

  Program q;
  q.fake.failBrowserControl = true;
  q.exitCodeOf([&] { q.shell.runProgram(); });
  EXPECT_TRUE(q.fake.logged("DestroyWindow(0x102)"));   // the host window is released
  EXPECT_FALSE(q.fake.logged("DestroyWindow(0x101)"));  // the main window is not
  EXPECT_TRUE(q.fake.windows[0x101].alive);
}

TEST(Startup, TearDownRunsTheEndStepOnceAndASecondCallFindsNothing) {
  int endSteps = 0;
  ProgramData data;
  data.endStep = [&] { ++endSteps; };
  Program p{std::move(data)};
  p.start();
  p.shell.registerEndStep();
  p.shell.tearDown();
  const std::size_t lines = p.fake.log.size();
  p.shell.tearDown();
  EXPECT_EQ(endSteps, 1);
  EXPECT_EQ(p.fake.log.size(), lines);
  EXPECT_FALSE(p.shell.oleInitialised());
}

}  // namespace
}  // namespace zorvik::test
