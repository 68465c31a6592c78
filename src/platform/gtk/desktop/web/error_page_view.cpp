#include "platform/gtk/desktop/web/error_page_view.h"

#include <utility>

namespace zorvik::gtk {

ErrorPageView::ErrorPageView(WebKitWebView* view, std::chrono::milliseconds retryInterval)
    : view_(view), retry_([this] { retry(); }, retryInterval) {
  g_signal_connect(view_, "load-failed", G_CALLBACK(&ErrorPageView::onLoadFailed), this);
  g_signal_connect(view_, "load-failed-with-tls-errors", G_CALLBACK(&ErrorPageView::onTlsFailed),
                   this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(&ErrorPageView::onLoadChanged), this);
}

ErrorPageView::~ErrorPageView() { g_signal_handlers_disconnect_by_data(view_, this); }

gboolean ErrorPageView::onLoadFailed(WebKitWebView*, WebKitLoadEvent, const char* uri,
                                     GError* error, gpointer self) {
  const std::optional<LoadFailure> failure = loadFailureOf(error);
  if (!failure) return FALSE;  // not a failure of the page: WebKit shows nothing either
  static_cast<ErrorPageView*>(self)->show(*failure, uri);
  return TRUE;
}

gboolean ErrorPageView::onTlsFailed(WebKitWebView*, const char* uri, GTlsCertificate*,
                                    GTlsCertificateFlags, gpointer self) {
  // The page stays refused: no exception is ever made for a certificate, whatever its fault, so
  // a network that tampers with the connection gets nothing through.
  static_cast<ErrorPageView*>(self)->show(LoadFailure::Tls, uri);
  return TRUE;
}

void ErrorPageView::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* page = static_cast<ErrorPageView*>(self);
  if (event != WEBKIT_LOAD_COMMITTED) return;
  // The error page's load can be overtaken by another one (a click, a retry) before it commits;
  // then the page that commits is not the error page, and must not be retried every minute.
  const char* committed = webkit_web_view_get_uri(page->view_);
  page->showing_ =
      !page->pendingUri_.empty() && committed != nullptr && page->pendingUri_ == committed;
  page->pendingUri_.clear();
  if (page->showing_) {
    page->retry_.arm();
  } else {
    page->retry_.disarm();
  }
}

void ErrorPageView::show(LoadFailure failure, const char* uri) {
  const std::string failing = uri != nullptr ? uri : "";
  const std::string html = loadErrorPageHtml(failure, failing, home_);
  pendingUri_ = failing;
  // Shown under the failed address, so that the view's history and address stay the page's.
  webkit_web_view_load_alternate_html(view_, html.c_str(), failing.c_str(), nullptr);
}

void ErrorPageView::retry() {
  if (!showing_ || home_.empty()) return;
  webkit_web_view_load_uri(view_, home_.c_str());
}

}  // namespace zorvik::gtk
