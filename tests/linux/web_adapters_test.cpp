// The Linux library and browser adapters' own rules: which names the library adapter resolves,
// what its built-in UrlMkSetSessionOption installs in the engine it was given, how an address
// given to navigate becomes the address WebKit loads, how the engine is set up (sandbox, the
// site's storage folders), how often a view reloads after its web process ended, and the error
// page it shows after that.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gtk/desktop/web/browser_adapter.h"
#include "platform/gtk/desktop/web/error_page.h"
#include "platform/gtk/desktop/web/library_adapter.h"
#include "platform/gtk/desktop/web/page_refusals.h"
#include "platform/gtk/desktop/web/web_engine.h"
#include "platform/gtk/desktop/web/web_process_recovery.h"

namespace zorvik::gtk {
namespace {

constexpr std::uintptr_t UserAgentOption = 0x10000001;
const std::string MobileUserAgent =
    "Mozilla/5.0 (Linux; U; Android 2.2; en-us; Nexus One Build/FRF91) AppleWebKit/533.1 (KHTML, "
    "like Gecko) Version/4.0 Mobile Safari/533.1";

}  // namespace

// A folder no other test run shares, removed at the end of the run.
const std::string& scratchRoot() {
  static const std::string root = [] {
    gchar* made = g_dir_make_tmp("zorvik-web-adapters-XXXXXX", nullptr);
    std::string path = made != nullptr ? made : "/nonexistent";
    g_free(made);
    return path;
  }();
  return root;
}

namespace {

// WebKit writes nothing there unless a page stores something.
WebStorageFolders scratchFolders() { return {scratchRoot() + "/data", scratchRoot() + "/cache"}; }

WebEngine& testEngine() {
  static WebEngine engine(scratchFolders(), [] { return true; });
  return engine;
}

std::string installedUserAgent() { return webkit_settings_get_user_agent(testEngine().settings()); }

// A permission request (the page asking for location, notifications, a camera...) that counts
// the answers it is given.
struct RecordingRequest {
  GObject parent;
  int allowed;
  int denied;
};
struct RecordingRequestClass {
  GObjectClass parent;
};
void recordingRequestInterface(WebKitPermissionRequestIface* iface) {
  iface->allow = [](WebKitPermissionRequest* request) {
    ++reinterpret_cast<RecordingRequest*>(request)->allowed;
  };
  iface->deny = [](WebKitPermissionRequest* request) {
    ++reinterpret_cast<RecordingRequest*>(request)->denied;
  };
}
G_DEFINE_TYPE_WITH_CODE(RecordingRequest, recording_request, G_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(WEBKIT_TYPE_PERMISSION_REQUEST,
                                              recordingRequestInterface))
void recording_request_init(RecordingRequest*) {}
void recording_request_class_init(RecordingRequestClass*) {}

TEST(LibraryAdapter, ResolvesOnlyTheBareUrlmonNameToTheBuiltInModule) {
  struct Case {
    const char* path;
    bool builtIn;
  };
  const Case cases[] = {
      {"urlmon.dll", true},
      {"URLMON.DLL", true},
      {"UrlMon.Dll", true},
      {"urlmon", false},
      {"kernel32.dll", false},
      {"urlmon.dll.so", false},
      {"C:\\nowhere\\urlmon.dll", false},  // a program directory without such a file
      {"\\nowhere\\urlmon.dll", false},
      {"/nowhere/urlmon.dll", false},
      {"", false},
  };
  for (const Case& c : cases) {
    LibraryAdapter library(testEngine());
    const ModuleHandle module = library.loadLibrary(c.path);
    EXPECT_EQ(module, c.builtIn ? LibraryAdapter::builtinUrlmon() : 0) << c.path;
  }
}

TEST(LibraryAdapter, BuiltInModuleExportsOnlyUrlMkSetSessionOptionWhileLoaded) {
  LibraryAdapter library(testEngine());
  const ModuleHandle module = library.loadLibrary("urlmon.dll");
  EXPECT_NE(library.getProcAddress(module, "UrlMkSetSessionOption"), 0u);
  EXPECT_EQ(library.getProcAddress(module, "urlmksetsessionoption"), 0u);  // names are exact
  EXPECT_EQ(library.getProcAddress(module, "UrlMkGetSessionOption"), 0u);
  EXPECT_EQ(library.getProcAddress(0, "UrlMkSetSessionOption"), 0u);

  // Loads are counted: the module stays until the last of two loads is released.
  EXPECT_EQ(library.loadLibrary("URLMON.dll"), module);
  library.freeLibrary(module);
  EXPECT_NE(library.getProcAddress(module, "UrlMkSetSessionOption"), 0u);
  library.freeLibrary(module);
  EXPECT_EQ(library.getProcAddress(module, "UrlMkSetSessionOption"), 0u);
}

TEST(LibraryAdapter, UserAgentOptionInstallsACopyOfExactlyTheGivenLength) {
  LibraryAdapter library(testEngine());
  const EntryPoint entry =
      library.getProcAddress(library.loadLibrary("urlmon.dll"), "UrlMkSetSessionOption");
  // The text is followed by bytes that are not part of it and has no terminator.
  std::vector<char> buffer(MobileUserAgent.begin(), MobileUserAgent.end());
  const std::string trailer = "TRAILING";
  buffer.insert(buffer.end(), trailer.begin(), trailer.end());

  const ExternalCallResult outcome = library.callFourWords(
      entry, {UserAgentOption, reinterpret_cast<std::uintptr_t>(buffer.data()),
              MobileUserAgent.size(), 0});
  EXPECT_EQ(outcome.result, 0);
  EXPECT_TRUE(outcome.stackBalanced);
  std::fill(buffer.begin(), buffer.end(), 'x');  // the caller frees its buffer right away
  EXPECT_EQ(installedUserAgent(), MobileUserAgent);

  // Any other option is refused and changes nothing.
  const std::string other = "Other/1.0";
  const ExternalCallResult refused = library.callFourWords(
      entry, {0x10000002, reinterpret_cast<std::uintptr_t>(other.data()), other.size(), 0});
  EXPECT_NE(refused.result, 0);
  EXPECT_TRUE(refused.stackBalanced);
  EXPECT_EQ(installedUserAgent(), MobileUserAgent);
}

TEST(LibraryAdapter, LibraryFileInADirectoryIsLoadedAsItsOwnLibrary) {
  // Written the Windows way, as the program builds "<program dir>\urlmon.dll".
  std::string path = ZORVIK_TEST_URLMON;
  std::replace(path.begin(), path.end(), '/', '\\');
  LibraryAdapter library(testEngine());
  const ModuleHandle module = library.loadLibrary(path);
  ASSERT_NE(module, 0u);
  EXPECT_NE(module, LibraryAdapter::builtinUrlmon());
  const EntryPoint entry = library.getProcAddress(module, "UrlMkSetSessionOption");
  EXPECT_NE(entry, 0u);
  EXPECT_NE(entry,
            library.getProcAddress(library.loadLibrary("urlmon.dll"), "UrlMkSetSessionOption"));
  EXPECT_EQ(library.getProcAddress(module, "NotThere"), 0u);
  library.freeLibrary(module);
  EXPECT_EQ(library.getProcAddress(module, "UrlMkSetSessionOption"), 0u);
}

TEST(BrowserAdapter, AddressesWithoutSchemeLoadAsHttp) {
  struct Case {
    std::string given;  // code page 936 bytes
    std::string loaded;
  };
  const Case cases[] = {
      {"m.tamblo.com", "http://m.tamblo.com"},
      {"m.tamblo.com/path?q=1", "http://m.tamblo.com/path?q=1"},
      {"localhost:8080", "http://localhost:8080"},
      {"http://m.tamblo.com/", "http://m.tamblo.com/"},
      {"https://m.tamblo.com/a", "https://m.tamblo.com/a"},
      {"file:///tmp/page.html", "file:///tmp/page.html"},
      {"about:blank", "about:blank"},
      {"javascript:void(0)", "javascript:void(0)"},
      {"\xd6\xd0\xce\xc4.com", "http://\xe4\xb8\xad\xe6\x96\x87.com"},  // 中文.com
      // Nothing to complete: WebKit is asked for the empty http address and reports that it
      // tries it, as the Windows component reports the empty address it is given.
      {"", "http://"},
  };
  for (const Case& c : cases) EXPECT_EQ(webAddress(c.given), c.loaded) << c.given;
}

TEST(BrowserAdapter, TextSizeLevelsZoomTextAroundOneAtMedium) {
  EXPECT_DOUBLE_EQ(TextZoomFactors[2], 1.0);
  EXPECT_TRUE(std::is_sorted(std::begin(TextZoomFactors), std::end(TextZoomFactors)));
  EXPECT_LT(TextZoomFactors[0], TextZoomFactors[1]);
  EXPECT_LT(TextZoomFactors[3], TextZoomFactors[4]);
}

TEST(WebEngine, SettingsKeepTheUserAgentFromQuirksAndViewsShareThem) {
  WebEngine& engine = testEngine();
  WebKitSettings* settings = engine.settings();
  EXPECT_FALSE(webkit_settings_get_enable_site_specific_quirks(settings));
  EXPECT_EQ(webkit_settings_get_hardware_acceleration_policy(settings),
            WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  WebKitWebView* view = WEBKIT_WEB_VIEW(g_object_ref_sink(engine.newWebView()));
  EXPECT_EQ(webkit_web_view_get_settings(view), settings);
  EXPECT_EQ(webkit_web_view_get_context(view), engine.context());
  g_object_unref(view);
}

TEST(WebEngine, SandboxedWithTheSiteStateInTheGivenFolders) {
  WebEngine& engine = testEngine();
  g_object_unref(g_object_ref_sink(engine.newWebView()));  // the sandbox is set by the first
  EXPECT_TRUE(webkit_web_context_get_sandbox_enabled(engine.context()));
  WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(engine.context());
  EXPECT_EQ(std::string(webkit_website_data_manager_get_base_data_directory(data)),
            scratchFolders().data);
  EXPECT_EQ(std::string(webkit_website_data_manager_get_base_cache_directory(data)),
            scratchFolders().cache);
  EXPECT_FALSE(webkit_website_data_manager_is_ephemeral(data));
  EXPECT_FALSE(webkit_website_data_manager_get_persistent_credential_storage_enabled(data));
}

TEST(WebEngine, InMemoryAndUnsandboxedWhereTheChecksFoundNoFolderAndNoSandbox) {
  int asked = 0;
  WebEngine engine({"", scratchRoot() + "/unused-cache"}, [&asked] {
    ++asked;
    return false;
  });
  EXPECT_EQ(asked, 0);  // not before the first view: the check runs alongside the start
  g_object_unref(g_object_ref_sink(engine.newWebView()));
  g_object_unref(g_object_ref_sink(engine.newWebView()));
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(webkit_web_context_get_sandbox_enabled(engine.context()));
  WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(engine.context());
  EXPECT_TRUE(webkit_website_data_manager_is_ephemeral(data));
  EXPECT_FALSE(webkit_website_data_manager_get_persistent_credential_storage_enabled(data));
  EXPECT_FALSE(g_file_test((scratchRoot() + "/unused-cache").c_str(), G_FILE_TEST_EXISTS));
}

TEST(ReloadBudget, ThreeReloadsInAnyMinute) {
  using namespace std::chrono_literals;
  struct Case {
    std::vector<std::chrono::milliseconds> at;  // since the start
    std::vector<bool> taken;
  };
  const Case cases[] = {
      {{0s, 1s, 2s}, {true, true, true}},
      {{0s, 1s, 2s, 3s}, {true, true, true, false}},
      {{0s, 1s, 2s, 59999ms, 60s}, {true, true, true, false, true}},
      {{0s, 10s, 20s, 30s, 70s, 71s, 79s, 80s}, {true, true, true, false, true, true, false, true}},
      {{0s, 0s, 0s, 0s, 0s}, {true, true, true, false, false}},
      {{0s, 61s, 122s, 183s, 244s}, {true, true, true, true, true}},
  };
  const ReloadBudget::Clock::time_point start{};
  for (const Case& c : cases) {
    ReloadBudget budget;
    std::vector<bool> taken;
    for (const auto at : c.at) taken.push_back(budget.take(start + at));
    EXPECT_EQ(taken, c.taken) << "case with " << c.at.size() << " endings";
  }
}

TEST(ErrorPage, HoldsTheTextsAsUtf8AndEscaped) {
  const std::string html = errorPageHtml("\xd2\xb3\xc3\xe6", "a <b> & \"c\"");  // 页面
  EXPECT_NE(html.find("<title>\xe9\xa1\xb5\xe9\x9d\xa2</title>"), std::string::npos) << html;
  EXPECT_NE(html.find("<p>a &lt;b&gt; &amp; &quot;c&quot;</p>"), std::string::npos) << html;
  EXPECT_NE(html.find("charset=\"utf-8\""), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
}

TEST(PageRefusals, FullScreenAndPrintAreHandledAndPermissionsDeniedOnce) {
  WebKitWebView* view = WEBKIT_WEB_VIEW(g_object_ref_sink(testEngine().newWebView()));
  refusePageTakeOvers(view);

  gboolean handled = FALSE;
  g_signal_emit_by_name(view, "enter-fullscreen", &handled);
  EXPECT_TRUE(handled);  // WebKit's own handler would make the window full screen

  handled = FALSE;
  WebKitPrintOperation* print = webkit_print_operation_new(view);
  g_signal_emit_by_name(view, "print", print, &handled);
  EXPECT_TRUE(handled);  // WebKit's own handler would open the print dialog
  g_object_unref(print);

  auto* request =
      static_cast<RecordingRequest*>(g_object_new(recording_request_get_type(), nullptr));
  handled = FALSE;
  g_signal_emit_by_name(view, "permission-request", request, &handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(request->denied, 1);
  EXPECT_EQ(request->allowed, 0);
  g_object_unref(request);
  g_object_unref(view);
}

TEST(WebEngine, PagesOpenNoWindowOnTheirOwnAndNeverGoFullScreen) {
  WebKitSettings* settings = testEngine().settings();
  EXPECT_FALSE(webkit_settings_get_javascript_can_open_windows_automatically(settings));
  EXPECT_FALSE(webkit_settings_get_enable_fullscreen(settings));
}

}  // namespace
}  // namespace zorvik::gtk

// WebKit's settings need GTK with a display (the test runs under xvfb-run).
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "no display: run under xvfb-run -a\n");
    return 1;
  }
  const int result = RUN_ALL_TESTS();
  std::filesystem::remove_all(zorvik::gtk::scratchRoot());
  return result;
}
