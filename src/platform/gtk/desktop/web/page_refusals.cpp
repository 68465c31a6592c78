#include "platform/gtk/desktop/web/page_refusals.h"

namespace zorvik::gtk {

namespace {

// Handled: WebKit's own handler would make the top-level window full screen.
gboolean refuseFullScreen(WebKitWebView*, gpointer) { return TRUE; }

// Handled: window.print() shows nothing, as WebKit's own handler would open the print dialog.
gboolean refusePrint(WebKitWebView*, WebKitPrintOperation*, gpointer) { return TRUE; }

// Denied outright rather than left to WebKit, whose answer for a request nobody handles is its
// own to change.
gboolean denyPermission(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
  webkit_permission_request_deny(request);
  return TRUE;
}

// navigator.permissions.query() learns the same answer a request would get.
gboolean answerDenied(WebKitWebView*, WebKitPermissionStateQuery* query, gpointer) {
  webkit_permission_state_query_finish(query, WEBKIT_PERMISSION_STATE_DENIED);
  return TRUE;
}

}  // namespace

void refusePageTakeOvers(WebKitWebView* view) {
  g_signal_connect(view, "enter-fullscreen", G_CALLBACK(refuseFullScreen), nullptr);
  g_signal_connect(view, "print", G_CALLBACK(refusePrint), nullptr);
  g_signal_connect(view, "permission-request", G_CALLBACK(denyPermission), nullptr);
  g_signal_connect(view, "query-permission-state", G_CALLBACK(answerDenied), nullptr);
}

}  // namespace zorvik::gtk
