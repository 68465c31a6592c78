// The program's own page for a failed load, without a display: which load-failed errors get it,
// the page's words for each reason (the program's texts, as UTF-8), the address escaped, the
// language both own pages declare, and the retry timer that runs only while armed.
#include "platform/gtk/desktop/web/error_page.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/gtk/desktop/web/network_retry.h"
#include "platform/gtk/system/cp936_converter.h"
#include "services/texts.h"

namespace zorvik::gtk {
namespace {

struct ErrorCase {
  GQuark domain;
  int code;
  std::optional<LoadFailure> expected;
};

TEST(LoadFailure, EachErrorHasItsReasonAndTheProgramsOwnEndsHaveNone) {
  const std::vector<ErrorCase> cases = {
      {G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, LoadFailure::NameNotResolved},
      {G_RESOLVER_ERROR, G_RESOLVER_ERROR_TEMPORARY_FAILURE, LoadFailure::NameNotResolved},
      {G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, LoadFailure::Refused},
      {G_IO_ERROR, G_IO_ERROR_TIMED_OUT, LoadFailure::TimedOut},
      {G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE, LoadFailure::NoNetwork},
      {G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE, LoadFailure::NoNetwork},
      {G_IO_ERROR, G_IO_ERROR_BROKEN_PIPE, LoadFailure::Other},
      {G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, LoadFailure::Tls},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_TRANSPORT, LoadFailure::Other},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, std::nullopt},
      {G_IO_ERROR, G_IO_ERROR_CANCELLED, std::nullopt},
      {WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE,
       std::nullopt},
      {WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_SHOW_MIME_TYPE, std::nullopt},
      {WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_NETWORK, std::nullopt},
      {WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD, std::nullopt},
  };
  for (const ErrorCase& c : cases) {
    GError* error = g_error_new_literal(c.domain, c.code, "x");
    EXPECT_EQ(loadFailureOf(error), c.expected) << g_quark_to_string(c.domain) << " " << c.code;
    g_error_free(error);
  }
}

bool contains(const std::string& html, const char* cp936) {
  return html.find(utf8FromCp936(cp936)) != std::string::npos;
}

TEST(LoadErrorPage, SaysWhatFailedInTheProgramsWords) {
  const std::vector<std::pair<LoadFailure, const char*>> reasons = {
      {LoadFailure::NoNetwork, texts::LoadErrorNoNetwork},
      {LoadFailure::NameNotResolved, texts::LoadErrorNameNotResolved},
      {LoadFailure::Refused, texts::LoadErrorRefused},
      {LoadFailure::TimedOut, texts::LoadErrorTimedOut},
      {LoadFailure::Tls, texts::LoadErrorTls},
      {LoadFailure::Other, texts::LoadErrorOther}};
  for (const auto& [failure, reason] : reasons) {
    const std::string html = loadErrorPageHtml(failure, "http://a.example/x", "http://home/");
    for (const auto& [other, otherReason] : reasons) {
      EXPECT_EQ(contains(html, otherReason), other == failure) << html;
    }
    EXPECT_TRUE(contains(html, texts::LoadErrorTitle));
    EXPECT_TRUE(contains(html, texts::LoadErrorAddressLabel));
    EXPECT_NE(html.find("<title>" + utf8FromCp936(texts::LoadErrorTitle) + "</title>"),
              std::string::npos);
    EXPECT_NE(html.find("http://a.example/x"), std::string::npos);
    EXPECT_NE(html.find("href=\"http://home/\">" + utf8FromCp936(texts::LoadErrorRetry) + "</a>"),
              std::string::npos)
        << html;
    EXPECT_EQ(html.find("<script"), std::string::npos);
  }
}

TEST(LoadErrorPage, AddressesFromTheNetworkAreEscaped) {
  const std::string hostile = "http://x/\"><script>alert(1)</script><a href='y'>&";
  const std::string html = loadErrorPageHtml(LoadFailure::Refused, hostile, hostile);
  EXPECT_EQ(html.find("<script"), std::string::npos) << html;
  EXPECT_EQ(html.find("'y'"), std::string::npos) << html;
  EXPECT_NE(html.find("http://x/&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;&lt;a "
                      "href=&#39;y&#39;&gt;&amp;"),
            std::string::npos)
      << html;
  EXPECT_EQ(htmlEscaped("a<b>&\"'c"), "a&lt;b&gt;&amp;&quot;&#39;c");
}

// Both of the program's own pages say they are Simplified Chinese on their root element, so that
// the engine draws their words with Chinese glyphs, not a Japanese font's.
TEST(OwnPages, DeclareTheirLanguage) {
  const std::vector<std::pair<const char*, std::string>> pages = {
      {"load error", loadErrorPageHtml(LoadFailure::TimedOut, "http://a.example/", "http://h/")},
      {"web process ended", errorPageHtml(texts::WebProcessEndedTitle, texts::WebProcessEnded)}};
  for (const auto& [name, html] : pages) {
    EXPECT_EQ(html.rfind("<!DOCTYPE html><html lang=\"zh-CN\"><head>", 0), 0U) << name << html;
  }
}

// Runs the default main context until `done` or a second has passed.
template <typename Done>
void iterateUntil(Done done) {
  const gint64 end = g_get_monotonic_time() + G_USEC_PER_SEC;
  while (!done() && g_get_monotonic_time() < end) g_main_context_iteration(nullptr, FALSE);
}

TEST(NetworkRetry, TheTimerRetriesOnlyWhileArmed) {
  int retries = 0;
  NetworkRetry retry([&] { ++retries; }, std::chrono::milliseconds(20));
  iterateUntil([] { return false; });
  EXPECT_EQ(retries, 0) << "not armed: no retry";
  retry.arm();
  EXPECT_TRUE(retry.armed());
  iterateUntil([&] { return retries >= 2; });
  EXPECT_GE(retries, 2) << "armed: one retry each interval";
  retry.disarm();
  const int before = retries;
  iterateUntil([] { return false; });
  EXPECT_EQ(retries, before) << "disarmed: none";
}

}  // namespace
}  // namespace zorvik::gtk
