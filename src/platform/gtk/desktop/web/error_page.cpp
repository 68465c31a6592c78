#include "platform/gtk/desktop/web/error_page.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include "platform/gtk/system/cp936_converter.h"
#include "services/texts.h"

namespace zorvik::gtk {

namespace {

// WebKit passes the network layer's errors on with their own domains (GIO, its resolver, TLS).
std::optional<LoadFailure> gioFailure(const GError* error) {
  switch (error->code) {
    case G_IO_ERROR_NETWORK_UNREACHABLE:
    case G_IO_ERROR_HOST_UNREACHABLE:
      return LoadFailure::NoNetwork;
    case G_IO_ERROR_CONNECTION_REFUSED:
      return LoadFailure::Refused;
    case G_IO_ERROR_TIMED_OUT:
      return LoadFailure::TimedOut;
    case G_IO_ERROR_CANCELLED:
      return std::nullopt;
    default:
      return LoadFailure::Other;
  }
}

const char* reasonText(LoadFailure failure) {
  switch (failure) {
    case LoadFailure::NoNetwork:
      return texts::LoadErrorNoNetwork;
    case LoadFailure::NameNotResolved:
      return texts::LoadErrorNameNotResolved;
    case LoadFailure::Refused:
      return texts::LoadErrorRefused;
    case LoadFailure::TimedOut:
      return texts::LoadErrorTimedOut;
    case LoadFailure::Tls:
      return texts::LoadErrorTls;
    case LoadFailure::Other:
      break;
  }
  return texts::LoadErrorOther;
}

std::string text(const char* cp936) { return htmlEscaped(utf8FromCp936(cp936)); }

}  // namespace

std::optional<LoadFailure> loadFailureOf(const GError* error) {
  if (error == nullptr) return LoadFailure::Other;
  if (error->domain == WEBKIT_NETWORK_ERROR) {
    if (error->code == WEBKIT_NETWORK_ERROR_CANCELLED) return std::nullopt;
    return LoadFailure::Other;
  }
  // Policy errors are the program's own decisions (a cancelled navigation, a response it did not
  // show); downloads and plug-ins take the load over on purpose.
  if (error->domain == WEBKIT_POLICY_ERROR || error->domain == WEBKIT_DOWNLOAD_ERROR ||
      error->domain == WEBKIT_PLUGIN_ERROR) {
    return std::nullopt;
  }
  if (error->domain == G_RESOLVER_ERROR) return LoadFailure::NameNotResolved;
  if (error->domain == G_TLS_ERROR) return LoadFailure::Tls;
  if (error->domain == G_IO_ERROR) return gioFailure(error);
  return LoadFailure::Other;
}

std::string htmlEscaped(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (const char c : raw) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

namespace {

// Both pages: no script, no frames, no fetch (the load-error page holds an address that came from
// the network, and escaping is then not its only defence); inline styles only. Their words are
// Simplified Chinese: the language tag lets the engine pick Chinese glyphs where the first CJK
// font the system has is a Japanese one.
constexpr const char* PageHead =
    "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
    "style-src 'unsafe-inline'\">";

}  // namespace

std::string errorPageHtml(const std::string& title, const std::string& message) {
  const std::string heading = text(title.c_str());
  return std::string(PageHead) + "<title>" + heading +
         "</title><style>body{margin:0;background:#fff;color:#222;font:15px sans-serif}"
         "h1{margin:0;padding:24px 16px 16px;background:#fde8c8;font-size:20px}p{margin:16px}"
         "</style></head><body><h1>" +
         heading + "</h1><p>" + text(message.c_str()) + "</p></body></html>";
}

std::string loadErrorPageHtml(LoadFailure failure, std::string_view failingUri,
                              std::string_view homeUri) {
  std::string html =
      std::string(PageHead) + "<title>" + text(texts::LoadErrorTitle) +
      "</title><style>"
      "body{margin:0;background:#fff;color:#222;font:15px sans-serif}"
      "h1{margin:0;padding:24px 16px 16px;background:#fde8c8;font-size:20px}"
      "p{margin:16px}"
      "#address{color:#555;word-break:break-all}"
      "#retry{display:block;margin:24px 16px;padding:14px 0;background:#1a73e8;color:#fff;"
      "text-align:center;text-decoration:none;font-size:18px;border-radius:4px}"
      "#note{color:#777;font-size:13px}"
      "</style></head><body>"
      "<h1>" +
      text(texts::LoadErrorTitle) + "</h1><p id=\"reason\">" + text(reasonText(failure)) +
      "</p><p id=\"address\">" + text(texts::LoadErrorAddressLabel) + htmlEscaped(failingUri) +
      "</p><a id=\"retry\" href=\"" + htmlEscaped(homeUri) + "\">" + text(texts::LoadErrorRetry) +
      "</a><p id=\"note\">" + text(texts::LoadErrorAutoRetry) + "</p></body></html>";
  return html;
}

}  // namespace zorvik::gtk
