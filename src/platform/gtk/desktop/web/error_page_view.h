#pragma once
// Puts the program's own error page (error_page.h) into a web view when its page cannot be
// loaded, and loads the home page again by itself while that page shows: when the network comes
// back and once a minute (network_retry.h). A TLS failure gets its own page and never a
// certificate exception. GUI thread only.
#include <webkit2/webkit2.h>

#include <chrono>
#include <string>

#include "platform/gtk/desktop/web/error_page.h"
#include "platform/gtk/desktop/web/network_retry.h"

namespace zorvik::gtk {

class ErrorPageView {
 public:
  // `view` (not owned) must outlive this object, which disconnects its handlers when destroyed.
  explicit ErrorPageView(WebKitWebView* view,
                         std::chrono::milliseconds retryInterval = NetworkRetry::DefaultInterval);
  ~ErrorPageView();
  ErrorPageView(const ErrorPageView&) = delete;
  ErrorPageView& operator=(const ErrorPageView&) = delete;

  // The address (UTF-8) that the retry link and the automatic reloads load: the page the
  // program asked the view for.
  void setHome(std::string uri) { home_ = std::move(uri); }
  bool showing() const { return showing_; }

 private:
  static gboolean onLoadFailed(WebKitWebView* view, WebKitLoadEvent event, const char* uri,
                               GError* error, gpointer self);
  static gboolean onTlsFailed(WebKitWebView* view, const char* uri, GTlsCertificate* certificate,
                              GTlsCertificateFlags errors, gpointer self);
  static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);

  void show(LoadFailure failure, const char* uri);
  void retry();

  WebKitWebView* view_;
  std::string home_;
  NetworkRetry retry_;
  // The address the error page was handed to the view under, until a page commits; empty when
  // none is on its way.
  std::string pendingUri_;
  bool showing_ = false;  // the view's committed page is the error page
};

}  // namespace zorvik::gtk
