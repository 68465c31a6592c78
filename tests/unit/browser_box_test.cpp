// BrowserBox: its stored settings record, what it hands the component at creation, navigation and
// the component's events.
#include "web/browser_box.h"

#include <string>
#include <vector>

#include "services/fatal_report.h"
#include "test_support.h"
#include "web/browser_box_settings.h"

namespace zorvik::test {
namespace {

TEST(BrowserBoxSettings, ReadingTheRecord) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> record;
    bool accepted;
    std::int32_t textSize;
    bool offline, silent;
    std::string address;
  };
  const std::vector<Case> cases = {
      {"no record: defaults", {}, true, 2, false, false, ""},
      {"the stored record", storedBrowserBoxRecord(), true, 2, false, true, ""},
      {"version 0", browserBoxRecord(0, 3, 0, 0, "a"), true, 3, false, false, "a"},
      {"version 2 rejected", browserBoxRecord(2, 2, 0, 1, ""), false, 0, false, false, ""},
      {"non-zero booleans", browserBoxRecord(1, 1, 7, 0x80000000u, "x.y"), true, 1, true, true,
       "x.y"},
      {"too short", {1, 0, 0, 0, 2, 0}, false, 0, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto settings = readBrowserBoxSettings(c.record);
    ASSERT_EQ(settings.has_value(), c.accepted);
    if (!settings) continue;
    EXPECT_EQ(settings->textSize, c.textSize);
    EXPECT_EQ(settings->offline, c.offline);
    EXPECT_EQ(settings->silent, c.silent);
    EXPECT_EQ(settings->address, c.address);
  }
  auto unterminated = browserBoxRecord(1, 2, 0, 0, "abc");
  unterminated.pop_back();
  EXPECT_FALSE(readBrowserBoxSettings(unterminated).has_value());
}

TEST(BrowserBoxSettings, TextSizeIsClamped) {
  const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {
      {INT32_MIN, 0}, {-1, 0}, {0, 0}, {2, 2}, {4, 4}, {5, 4}, {INT32_MAX, 4}};
  for (const auto& [given, used] : cases) EXPECT_EQ(clampedTextSize(given), used) << given;
}

TEST(BrowserBoxCreation, SettingsReachTheComponentAndAStoredAddressIsLoaded) {
  Program p{withMainDefinition([](WindowDefinition& definition) {
    definition.controls[0].settingsRecord = browserBoxRecord(1, 9, 1, 0, "example.org");
  })};
  p.start();
  EXPECT_EQ(only(p.fake.log, {"put_", "ExecWB", "Navigate"}),
            (std::vector<std::string>{"put_Offline(-1)", "put_Silent(0)", "ExecWB(zoom,4)",
                                      "Navigate(example.org)"}));

  Program q{withMainDefinition([](WindowDefinition& definition) {
    definition.controls[0].settingsRecord = browserBoxRecord(2, 2, 0, 1, "");
  })};
  EXPECT_EQ(q.exitCodeOf([&] { q.start(); }), 0xFFFFFFFFu);
  EXPECT_FALSE(
      q.fake.logged("CreateWindowExA(0x0,ZorvikBrowserHost,,0x44010000,2,3,405,532,"
                    "0x101,0x64)"));
}

TEST(BrowserBoxNavigation, AddressUnchangedAndAMissingViewIsFatal) {
  Program p;
  p.start();
  p.fake.clearLog();
  navigateBrowserBox(p.fake.platform(), p.shell, p.window().browserBox(), " m.tamblo.com/x ");
  EXPECT_EQ(only(p.fake.log, {"Navigate"}), std::vector<std::string>{"Navigate( m.tamblo.com/x )"});

  EXPECT_EQ(p.exitCodeOf([&] { navigateBrowserBox(p.fake.platform(), p.shell, nullptr, "x"); }),
            0xFFFFFFFFu);
  EXPECT_EQ(p.fake.messageBoxTexts.back(), buildFatalReport(texts::ViewMissing, 0));

  Program q;
  q.start();
  q.fake.windows.at(0x102).alive = false;  // the host window is gone
  EXPECT_EQ(q.exitCodeOf([&] {
    navigateBrowserBox(q.fake.platform(), q.shell, q.window().browserBox(), "x");
  }),
            0xFFFFFFFFu);
}

TEST(BrowserBoxEvents, NavigationAndNewWindowsAreNeverCancelled) {
  Program p;
  p.start();
  ASSERT_NE(p.fake.browserEvents, nullptr);
  for (const char* url : {"http://m.tamblo.com/", "https://elsewhere.example/", "about:blank"}) {
    EXPECT_FALSE(p.fake.browserEvents->beforeNavigate(url));
    EXPECT_FALSE(p.fake.browserEvents->newWindow(url));
  }
}

}  // namespace
}  // namespace zorvik::test
