#include "platform/gtk/desktop/web/web_process_recovery.h"

#include <utility>

namespace zorvik::gtk {

bool ReloadBudget::take(Clock::time_point now) {
  while (!taken_.empty() && now - taken_.front() >= Period) taken_.pop_front();
  if (static_cast<int>(taken_.size()) >= MaxReloads) return false;
  taken_.push_back(now);
  return true;
}

WebProcessRecovery::WebProcessRecovery(WebKitWebView* view, std::string errorPage)
    : view_(view), errorPage_(std::move(errorPage)) {
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(onTerminated), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(onLoadChanged), this);
}

WebProcessRecovery::~WebProcessRecovery() { g_signal_handlers_disconnect_by_data(view_, this); }

void WebProcessRecovery::onTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                      gpointer self) {
  auto* recovery = static_cast<WebProcessRecovery*>(self);
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;  // asked for, not a failure
  if (recovery->budget_.take(ReloadBudget::Clock::now())) {
    recovery->reload();
    return;
  }
  // Already on the error page: showing it again would start yet another web process, and a
  // process that cannot even show that page would be restarted for ever.
  if (recovery->errorPageShown_) return;
  recovery->errorPageShown_ = true;
  recovery->errorPageLoading_ = true;
  // Shown in place of the page's address, so that the context menu's Reload loads that page.
  const gchar* uri = webkit_web_view_get_uri(recovery->view_);
  webkit_web_view_load_alternate_html(recovery->view_, recovery->errorPage_.c_str(),
                                      uri != nullptr ? uri : "about:blank", nullptr);
}

void WebProcessRecovery::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* recovery = static_cast<WebProcessRecovery*>(self);
  if (event != WEBKIT_LOAD_COMMITTED) return;
  if (recovery->errorPageLoading_) {
    recovery->errorPageLoading_ = false;
  } else {
    recovery->errorPageShown_ = false;  // the user went on (reload or another page)
  }
}

void WebProcessRecovery::reload() {
  // A process that ended before the first page was committed leaves no history item to reload;
  // the address asked for is still known.
  WebKitBackForwardList* history = webkit_web_view_get_back_forward_list(view_);
  const gchar* uri = webkit_web_view_get_uri(view_);
  if (webkit_back_forward_list_get_current_item(history) != nullptr) {
    webkit_web_view_reload(view_);
  } else if (uri != nullptr && uri[0] != '\0') {
    webkit_web_view_load_uri(view_, uri);
  }
}

}  // namespace zorvik::gtk
