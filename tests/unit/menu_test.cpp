// Menus from the stored entries, the tray menu pop-up and the dispatch of chosen commands.

#include "cp936.h"
#include "test_support.h"
#include "ui/menu_builder.h"
#include "ui/tray_menu.h"

namespace zorvik::test {
namespace {

using fake::rowsText;

MenuEntry entry(std::uint32_t level, const char* caption, std::uint32_t flags = 0,
                std::uint32_t shortcut = 0) {
  return MenuEntry{shortcut, level, flags, caption, {}};
}

TEST(ShortcutNames, CodesOneToSeventySix) {
  const std::vector<std::pair<std::uint32_t, std::string>> cases = {{0, ""},
                                                                    {1, "Ctrl+A"},
                                                                    {26, "Ctrl+Z"},
                                                                    {27, "F1"},
                                                                    {38, "F12"},
                                                                    {39, "Ctrl+F1"},
                                                                    {50, "Ctrl+F12"},
                                                                    {51, "Shift+F1"},
                                                                    {62, "Shift+F12"},
                                                                    {63, "Ctrl+Shift+F1"},
                                                                    {74, "Ctrl+Shift+F12"},
                                                                    {75, "Ins"},
                                                                    {76, "Del"},
                                                                    {77, ""}};
  for (const auto& [code, name] : cases) EXPECT_EQ(shortcutName(code), name) << code;
}

TEST(MenuBar, TheProgramsEntriesGiveAnEmptyBar) {
  fake::FakePlatform fake;
  const MenuBar bar = buildMenuBar(fake, mainWindowDefinition().menuEntries);
  EXPECT_EQ(fake.log, std::vector<std::string>{"CreateMenu=0x201"});
  EXPECT_TRUE(bar.accelerators.empty());
}

TEST(MenuBar, RuleOnTablesOfEntries) {
  struct Case {
    const char* name;
    std::vector<MenuEntry> entries;
    std::vector<std::string> calls;
    std::vector<Accelerator> accelerators;
  };
  const std::vector<Case> cases = {
      {"hidden top entry leaves out its children but they consume ids",
       {entry(0, "H", MenuHidden), entry(1, "a"), entry(0, "File"), entry(1, "Open")},
       {"CreateMenu=0x201", "CreatePopupMenu=0x202", "AppendMenuA(0x202,0x0,0x4e23,Open)",
        "AppendMenuA(0x201,0x10,0x202,File)"},
       {}},
      {"disabled top entry, checked and disabled items, separator",
       {entry(0, "Edit", MenuDisabled), entry(1, "x", MenuChecked), entry(1, "-"),
        entry(1, "y", MenuDisabled | MenuChecked)},
       {"CreateMenu=0x201", "CreatePopupMenu=0x202", "AppendMenuA(0x202,0x8,0x4e21,x)",
        "AppendMenuA(0x202,0x800,0x4e22,)", "AppendMenuA(0x202,0x9,0x4e23,y)",
        "AppendMenuA(0x201,0x11,0x202,Edit)"},
       {}},
      {"shortcuts append their names and give accelerators",
       {entry(0, "M"), entry(1, "s", 0, 19), entry(1, "f", 0, 66), entry(1, "d", 0, 76),
        entry(1, "h", MenuHidden, 2)},
       {"CreateMenu=0x201", "CreatePopupMenu=0x202", "AppendMenuA(0x202,0x0,0x4e21,s\tCtrl+S)",
        "AppendMenuA(0x202,0x0,0x4e22,f\tCtrl+Shift+F4)", "AppendMenuA(0x202,0x0,0x4e23,d\tDel)",
        "AppendMenuA(0x201,0x10,0x202,M)"},
       {{'S', true, false, 20001}, {0x73, true, true, 20002}, {0x2E, false, false, 20003}}},
      {"a separator caption with a shortcut is an item, not a separator",
       {entry(0, "M"), entry(1, "-", 0, 27)},
       {"CreateMenu=0x201", "CreatePopupMenu=0x202", "AppendMenuA(0x202,0x0,0x4e21,-\tF1)",
        "AppendMenuA(0x201,0x10,0x202,M)"},
       {{0x70, false, false, 20001}}},
      {"submenus nest; a hidden submenu goes with its children; empty top entry",
       {entry(0, "A"), entry(1, "sub"), entry(2, "deep"), entry(1, "gone", MenuHidden),
        entry(2, "child"), entry(1, "last"), entry(0, "Empty")},
       {"CreateMenu=0x201", "CreatePopupMenu=0x202", "CreatePopupMenu=0x203",
        "AppendMenuA(0x203,0x0,0x4e22,deep)", "AppendMenuA(0x202,0x10,0x203,sub)",
        "AppendMenuA(0x202,0x0,0x4e25,last)", "AppendMenuA(0x201,0x10,0x202,A)",
        "CreatePopupMenu=0x204", "AppendMenuA(0x201,0x10,0x204,Empty)"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake::FakePlatform fake;
    const MenuBar bar = buildMenuBar(fake, c.entries);
    EXPECT_EQ(fake.log, c.calls);
    EXPECT_EQ(bar.accelerators, c.accelerators);
  }
}

TEST(MenuBar, EveryShortcutGroupGivesItsKeyAndModifiers) {
  // Both ends of each range of shortcut codes; the expected keys are Windows' own key codes.
  const std::vector<std::pair<std::uint32_t, Accelerator>> cases = {
      {1, {'A', true, false, 0}},    {26, {'Z', true, false, 0}},   {27, {0x70, false, false, 0}},
      {38, {0x7B, false, false, 0}}, {39, {0x70, true, false, 0}},  {50, {0x7B, true, false, 0}},
      {51, {0x70, false, true, 0}},  {62, {0x7B, false, true, 0}},  {63, {0x70, true, true, 0}},
      {74, {0x7B, true, true, 0}},   {75, {0x2D, false, false, 0}}, {76, {0x2E, false, false, 0}},
  };
  for (const auto& [code, expected] : cases) {
    SCOPED_TRACE(code);
    fake::FakePlatform fake;
    const MenuBar bar = buildMenuBar(fake, {entry(0, "M"), entry(1, "x", 0, code)});
    Accelerator withCommand = expected;
    withCommand.command = MenuCommandBase + 1;
    EXPECT_EQ(bar.accelerators, std::vector<Accelerator>{withCommand});
  }
  fake::FakePlatform fake;
  EXPECT_TRUE(buildMenuBar(fake, {entry(0, "M"), entry(1, "x", 0, 77)}).accelerators.empty());
}

TEST(MainMenu, EachRowOfTheTableIsStoredAtItsNamedIndexWithItsHandler) {
  struct Case {
    MainMenuEntry index;
    const char* caption;
    std::uint32_t level;
    std::uint32_t flags;
    bool handled;
  };
  std::vector<Case> cases = {{TrayMenuEntry, texts::MenuTray, 0, MenuHidden, false}};
#define ZMENU_COMMAND(entry, caption, handler) cases.push_back({entry, texts::caption, 1, 0, true});
#define ZMENU_SEPARATOR(entry, caption) cases.push_back({entry, texts::caption, 1, 0, false});
#include "ui/main_menu.def"
#undef ZMENU_COMMAND
#undef ZMENU_SEPARATOR
  ASSERT_EQ(cases.size(), static_cast<std::size_t>(MainMenuEntryCount));
  Program p;
  p.start();
  const std::vector<MenuEntry>& entries = p.window().definition().menuEntries;
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(MainMenuEntryCount));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    const MenuEntry& stored = entries.at(c.index);
    EXPECT_STREQ(stored.caption, c.caption);
    EXPECT_EQ(stored.level, c.level);
    EXPECT_EQ(stored.flags, c.flags);
    EXPECT_EQ(static_cast<bool>(stored.selected), c.handled);
  }
}

struct TrayMenu : ::testing::Test {
  Program p;
  void SetUp() override {
    p.start();
    p.fake.clearLog();
  }
  const MenuEntry* trayEntry() { return &p.window().definition().menuEntries[TrayMenuEntry]; }
};

TEST_F(TrayMenu, PopsUpItsRowsAtThePointerWithItsTopRightCornerMinusFive) {
  p.fake.cursor = {1000, 700};
  popUpTrayMenu(p.fake.platform(), p.window(), trayEntry());
  std::vector<std::string> expected = {"CreatePopupMenu=0x202"};
  for (const std::string& call : appendCalls("0x202", definedTrayRows())) expected.push_back(call);
  for (const char* call :
       {"GetCursorPos", "SetForegroundWindow(0x101)", "TrackPopupMenu(0x202,0x8,995,695,0x101)",
        "PostMessageA(0x101,0x0,0x0,0x0)", "DestroyMenu(0x202)"}) {
    expected.emplace_back(call);
  }
  EXPECT_EQ(p.fake.log, expected);
}

TEST_F(TrayMenu, NothingForAnEntryWithoutChildrenOrOfAnotherWindow) {
  const MenuEntry foreign = entry(0, "other");
  for (const MenuEntry* e : std::initializer_list<const MenuEntry*>{
           &p.window().definition().menuEntries[SiteEntry],
           &p.window().definition().menuEntries[ExitEntry], &foreign}) {
    popUpTrayMenu(p.fake.platform(), p.window(), e);
    exportTrayMenu(p.fake.platform(), p.window(), e);
  }
  EXPECT_TRUE(p.fake.log.empty());
}

// The tray menu the user sees, pinned: these captions, the separator and these command
// identifiers, in this order (the identifiers are also what the Linux tray exports over D-Bus).
// Every other test, unit or integration, takes the rows from main_menu.def; this one alone types
// them, so a change to the menu fails here and nowhere else.
TEST(TrayMenuContract, TheUsersRowsWithTheirCaptionsAndCommandIdentifiers) {
  const std::vector<MenuRow> contract = {{win::MfString, 20001, toCp936("Tamblo网"), {}},
                                         {win::MfSeparator, 20002, "", {}},
                                         {win::MfString, 20003, toCp936("显示"), {}},
                                         {win::MfString, 20004, toCp936("隐藏"), {}},
                                         {win::MfString, 20005, toCp936("退出"), {}}};
  Program p;
  p.start();
  // As text ("[flags:identifier:caption,...]"), so that a failure reads which row differs.
  EXPECT_EQ(rowsText(p.fake.trayMenus[{p.handle(), TrayIconId}]), rowsText(contract))
      << "the rows the tray is told are not the user's menu";
  p.fake.clearLog();
  popUpTrayMenu(p.fake.platform(), p.window(), &p.window().definition().menuEntries[TrayMenuEntry]);
  EXPECT_EQ(only(p.fake.log, {"AppendMenuA"}), appendCalls("0x202", contract));
}

TEST(TrayMenuRows, TheTrayLearnsTheRowsBeforeTheIconIsAdded) {
  Program p;
  p.start();
  const std::string expected = "SetTrayMenu(0x101,100," + rowsText(definedTrayRows()) + ")";
  ASSERT_TRUE(p.fake.logged(expected));
  EXPECT_LT(p.fake.indexOf(expected), p.fake.indexOf("Shell_NotifyIconA(0,0x303)"));
  EXPECT_EQ((p.fake.trayMenus[{p.handle(), TrayIconId}]), definedTrayRows());
  // Told once: the rows stay with the icon for the whole run.
  EXPECT_EQ(only(p.fake.log, {"SetTrayMenu"}).size(), 1u);
}

// For each list of entries, the pop-up of entry `top` and the rows the tray is told hold the same
// rows in the same order.
TEST(TrayMenuRows, SameRowsAsThePopUpForTablesOfEntries) {
  struct Case {
    const char* name;
    std::vector<MenuEntry> entries;
    std::size_t top;
    std::vector<std::string> popup;  // AppendMenuA calls, the pop-up being 0x2a1
    std::string rows;
  };
  const std::vector<Case> cases = {
      {"hidden top entry: its children still make the menu; hidden items are left out",
       {entry(0, "T", MenuHidden), entry(1, "a"), entry(1, "h", MenuHidden), entry(1, "b"),
        entry(0, "Next"), entry(1, "n")},
       0,
       {"AppendMenuA(0x2a1,0x0,0x4e21,a)", "AppendMenuA(0x2a1,0x0,0x4e23,b)"},
       "[0x0:0x4e21:a,0x0:0x4e23:b]"},
      {"disabled, checked, both, a separator; a disabled top entry still pops up",
       {entry(0, "T", MenuDisabled), entry(1, "x", MenuChecked), entry(1, "-"),
        entry(1, "y", MenuDisabled), entry(1, "z", MenuDisabled | MenuChecked)},
       0,
       {"AppendMenuA(0x2a1,0x8,0x4e21,x)", "AppendMenuA(0x2a1,0x800,0x4e22,)",
        "AppendMenuA(0x2a1,0x1,0x4e23,y)", "AppendMenuA(0x2a1,0x9,0x4e24,z)"},
       "[0x8:0x4e21:x,0x800:0x4e22:,0x1:0x4e23:y,0x9:0x4e24:z]"},
      {"a later top entry; shortcuts; a separator caption with a shortcut is an item",
       {entry(0, "A"), entry(1, "a"), entry(0, "B", MenuHidden), entry(1, "s", 0, 19),
        entry(1, "-", 0, 27)},
       2,
       {"AppendMenuA(0x2a1,0x0,0x4e23,s\tCtrl+S)", "AppendMenuA(0x2a1,0x0,0x4e24,-\tF1)"},
       "[0x0:0x4e23:s\tCtrl+S,0x0:0x4e24:-\tF1]"},
      {"submenus nest, a disabled one greyed; a hidden one goes with its children",
       {entry(0, "T", MenuHidden), entry(1, "sub", MenuDisabled), entry(2, "deep"),
        entry(1, "gone", MenuHidden), entry(2, "child"), entry(1, "last")},
       0,
       {"AppendMenuA(0x2a2,0x0,0x4e22,deep)", "AppendMenuA(0x2a1,0x11,0x2a2,sub)",
        "AppendMenuA(0x2a1,0x0,0x4e25,last)"},
       "[0x11:0x4e21:sub[0x0:0x4e22:deep],0x0:0x4e25:last]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program p{withMainDefinition(
        [&](WindowDefinition& definition) { definition.menuEntries = c.entries; })};
    p.start();
    const MenuEntry* top = &p.window().definition().menuEntries[c.top];

    p.fake.clearLog();
    exportTrayMenu(p.fake.platform(), p.window(), top);
    EXPECT_EQ(p.fake.log,
              std::vector<std::string>{"SetTrayMenu(" + hex(p.handle()) + ",100," + c.rows + ")"});
    EXPECT_EQ(rowsText(p.fake.trayMenus[{p.handle(), TrayIconId}]), c.rows);

    p.fake.clearLog();
    p.fake.setNextHandleForTest(fake::HandleKind::Menu, 0x2a1);
    popUpTrayMenu(p.fake.platform(), p.window(), top);
    EXPECT_EQ(only(p.fake.log, {"AppendMenuA"}), c.popup);
  }
}

TEST_F(TrayMenu, DispatchOfCommandIdentifiers) {
  struct Case {
    std::uintptr_t wParam;
    const char* effect;  // the first call the handler makes, or null for none
  };
  constexpr std::uintptr_t Base = MenuCommandBase;
  const std::vector<Case> cases = {
      {57600, nullptr},
      {Base - 1, nullptr},
      {Base + TrayMenuEntry, nullptr},  // the hidden top entry has no handler
      {Base + SiteEntry, "FindWindowExA(Microsoft Internet Explorer)"},
      {Base + SeparatorEntry, nullptr},
      {Base + ShowEntry, "ShowWindow(0x101,5)"},
      {Base + HideEntry, "ShowWindow(0x101,0)"},
      {Base + ExitEntry, "PostMessageA(0x101,0x8065,0x0,0x0)"},
      {Base + MainMenuEntryCount, nullptr},                 // one past the last row
      {0x10000 + Base + ShowEntry, "ShowWindow(0x101,5)"},  // only the low word names the command
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wParam);
    p.fake.clearLog();
    EXPECT_EQ(p.fake.deliver({p.handle(), win::WmCommand, c.wParam, 0}), 0);
    if (c.effect == nullptr) {
      EXPECT_TRUE(p.fake.log.empty());
    } else {
      ASSERT_FALSE(p.fake.log.empty());
      EXPECT_EQ(p.fake.log.front(), c.effect);
    }
  }
}

TEST_F(TrayMenu, HandlersCallsInOrder) {
  p.fake.ieWindow = 0x777;
  p.fake.deliver({p.handle(), win::WmCommand, MenuCommandBase + SiteEntry, 0});
  EXPECT_EQ(p.fake.log,
            (std::vector<std::string>{"FindWindowExA(Microsoft Internet Explorer)",
                                      "ShellExecuteA(0x777,open,http://" ZORVIK_HOME_SITE ",1)"}));

  p.fake.windows[p.handle()].rect = {0, 0, 414, 575};  // dragged away
  p.fake.clearLog();
  p.fake.deliver({p.handle(), win::WmCommand, MenuCommandBase + ShowEntry, 0});
  EXPECT_EQ(only(p.fake.log, {"ShowWindow", "IsWindowVisible", "SetWindowPos"}),
            (std::vector<std::string>{"ShowWindow(0x101,5)", "IsWindowVisible(0x101)",
                                      "SetWindowPos(0x101,753,252,0,0,0x15)"}));

  p.fake.clearLog();
  p.fake.deliver({p.handle(), win::WmCommand, MenuCommandBase + HideEntry, 0});
  p.fake.deliver({p.handle(), win::WmCommand, MenuCommandBase + HideEntry, 0});
  EXPECT_EQ(only(p.fake.log, {"ShowWindow"}),
            (std::vector<std::string>{"ShowWindow(0x101,0)", "ShowWindow(0x101,0)"}));
  EXPECT_FALSE(p.window().isVisible());

  // Without a window of that title the browser is started without an owner.
  p.fake.ieWindow = 0;
  p.fake.clearLog();
  p.fake.deliver({p.handle(), win::WmCommand, MenuCommandBase + SiteEntry, 0});
  EXPECT_TRUE(p.fake.logged("ShellExecuteA(0x0,open,http://" ZORVIK_HOME_SITE ",1)"));
}

TEST_F(TrayMenu, ExitEndsTheProgramOnlyAfterItsHandlerReturned) {
  p.fake.cursor = {300, 300};
  p.fake.popupChoice = MenuCommandBase + ExitEntry;
  p.fake.deliver({p.handle(), TrayCallbackMessage, TrayIconId, win::WmRButtonUp});
  EXPECT_TRUE(p.fake.windows[0x101].alive);
  EXPECT_EQ(p.shell.runEventLoop(), 0u);
  EXPECT_FALSE(p.fake.windows[0x101].alive);
  EXPECT_LT(p.fake.indexOf("DestroyMenu(0x202)"), p.fake.indexOf("DestroyWindow(0x101)"));
  EXPECT_LT(p.fake.indexOf("Shell_NotifyIconA(2,0x0)"), p.fake.indexOf("PostQuitMessage(0)"));
}

}  // namespace
}  // namespace zorvik::test
