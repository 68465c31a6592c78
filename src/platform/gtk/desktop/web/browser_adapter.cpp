#include "platform/gtk/desktop/web/browser_adapter.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "platform/gtk/desktop/default_browser.h"
#include "platform/gtk/desktop/web/download_guard.h"
#include "platform/gtk/desktop/web/error_page_view.h"
#include "platform/gtk/desktop/web/page_refusals.h"
#include "platform/gtk/desktop/web/user_gestures.h"
#include "platform/gtk/desktop/web/web_engine.h"
#include "platform/gtk/desktop/web/web_process_recovery.h"
#include "platform/gtk/system/cp936_converter.h"
#include "platform/gtk/win32_emulation/gtk_windows.h"

namespace zorvik::gtk {

struct BrowserAdapter::Control {
  // One strong reference from creation to destroyControl, so that a view whose widget was
  // destroyed with its window is still a valid object until the program lets go of it.
  WebKitWebView* view = nullptr;
  WindowHandle window = 0;          // the view's handle; 0 once its widget is destroyed
  BrowserEvents* events = nullptr;  // owned by the program's view; outlives this control
  bool interfaceHeld = false;       // the IWebBrowser2 reference's counterpart
  bool silent = false;
  bool offline = false;
  UserGestures gestures;  // the user's presses in the view, spent by hand-offs and downloads
  std::unique_ptr<DownloadGuard> downloads;  // from creation until destroyControl
  // The program's own page for a failed load; made with the view, gone before it.
  std::unique_ptr<ErrorPageView> errorPage;
  std::unique_ptr<WebProcessRecovery> recovery;  // while the view is the program's
};

namespace {

using Control = BrowserAdapter::Control;

// Addresses with one of these schemes but no "//" are complete as they are.
constexpr std::array<std::string_view, 4> SchemesWithoutAuthority = {"about", "data", "javascript",
                                                                     "mailto"};

const char* requestUri(WebKitNavigationAction* action) {
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  return uri != nullptr ? uri : "";
}

// A request for a new window: the program may cancel it; otherwise the page opens outside the
// main window and the view keeps its own page. The page is untrusted, so only a request the user
// made gets that far: WebKit's gesture flag says the request came from the user's input (not a
// script run on load, by a timer or by a scripted click), and each press in the view allows one.
void askForNewWindow(Control* control, WebKitNavigationAction* action) {
  const char* uri = requestUri(action);
  if (uri[0] == '\0') return;  // nothing to hand over (window.open() without an address)
  if (!webkit_navigation_action_is_user_gesture(action) || !control->gestures.take()) return;
  if (!control->events->newWindow(cp936FromUtf8OrMarks(uri))) openInDefaultBrowser(uri);
}

bool isNetworkAddress(const char* uri) {
  return g_str_has_prefix(uri, "http:") || g_str_has_prefix(uri, "https:");
}

gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, gpointer data) {
  auto* control = static_cast<Control*>(data);
  if (control->window == 0) return FALSE;
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // target=_blank links and targets naming no frame of the page.
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    askForNewWindow(control, action);
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = requestUri(action);
    control->downloads->navigationDecided(uri, webkit_navigation_action_is_user_gesture(action));
    // WebKit has no cache-only mode; offline, the view leaves the network alone instead.
    if (control->events->beforeNavigate(cp936FromUtf8OrMarks(uri)) ||
        (control->offline && isNetworkAddress(uri))) {
      webkit_policy_decision_ignore(decision);
    } else {
      webkit_policy_decision_use(decision);
    }
    return TRUE;
  }
  return FALSE;  // responses: WebKit's own choice (show or download)
}

// window.open(): no view is offered for the new page, so it opens outside.
GtkWidget* onCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
  auto* control = static_cast<Control*>(data);
  if (control->window != 0) askForNewWindow(control, action);
  return nullptr;
}

gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
  auto* control = static_cast<Control*>(data);
  if (!control->silent) return FALSE;  // WebKit shows its own dialog
  // Silent: no dialog. A page that asks before being left is left: navigation is never blocked.
  if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
    webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
  }
  return TRUE;
}

// Presses in the view are what lets the page act outside it (UserGestures). A double click's
// extra event and a modifier key on its own are no new press.
gboolean onButtonPress(GtkWidget*, GdkEventButton* event, gpointer data) {
  if (event->type == GDK_BUTTON_PRESS) static_cast<Control*>(data)->gestures.press();
  return FALSE;
}

gboolean onKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
  if (event->is_modifier == 0) static_cast<Control*>(data)->gestures.press();
  return FALSE;
}

void onDestroy(GtkWidget*, gpointer data) { static_cast<Control*>(data)->window = 0; }

}  // namespace

std::string webAddress(const std::string& address) {
  std::string utf8 = utf8FromCp936(address);
  if (utf8.find("://") != std::string::npos) return utf8;
  if (const char* scheme = g_uri_peek_scheme(utf8.c_str())) {
    const bool complete = std::ranges::find(SchemesWithoutAuthority, std::string_view(scheme)) !=
                          SchemesWithoutAuthority.end();
    if (complete) return utf8;
  }
  return "http://" + utf8;
}

BrowserAdapter::BrowserAdapter(GtkWindows& windows, WebEngine& engine,
                               std::string webProcessEndedPage)
    : windows_(windows), engine_(engine), webProcessEndedPage_(std::move(webProcessEndedPage)) {}

BrowserAdapter::~BrowserAdapter() {
  while (!controls_.empty()) destroyControl(controls_.begin()->first);
}

BrowserAdapter::Control* BrowserAdapter::find(BrowserHandle control) {
  const auto found = controls_.find(control);
  return found == controls_.end() ? nullptr : found->second.get();
}

BrowserHandle BrowserAdapter::createBrowserControl(WindowHandle host, const Rect& clientArea,
                                                   BrowserEvents* events) {
  GtkWidget* container = windows_.containerOf(host);
  if (container == nullptr || events == nullptr) return 0;

  auto control = std::make_unique<Control>();
  control->events = events;
  control->view = WEBKIT_WEB_VIEW(g_object_ref_sink(engine_.newWebView()));
  GtkWidget* widget = GTK_WIDGET(control->view);
  gtk_widget_set_size_request(widget, clientArea.right - clientArea.left,
                              clientArea.bottom - clientArea.top);
  if (GTK_IS_FIXED(container)) {
    gtk_fixed_put(GTK_FIXED(container), widget, clientArea.left, clientArea.top);
  } else {
    gtk_container_add(GTK_CONTAINER(container), widget);
  }
  gtk_widget_show(widget);
  control->window = windows_.adoptWidget(widget, host);
  if (control->window == 0) {
    gtk_widget_destroy(widget);
    g_object_unref(control->view);
    return 0;
  }

  Control* raw = control.get();
  g_signal_connect(widget, "decide-policy", G_CALLBACK(onDecidePolicy), raw);
  g_signal_connect(widget, "create", G_CALLBACK(onCreate), raw);
  g_signal_connect(widget, "script-dialog", G_CALLBACK(onScriptDialog), raw);
  g_signal_connect(widget, "destroy", G_CALLBACK(onDestroy), raw);
  g_signal_connect(widget, "button-press-event", G_CALLBACK(onButtonPress), raw);
  g_signal_connect(widget, "key-press-event", G_CALLBACK(onKeyPress), raw);
  refusePageTakeOvers(control->view);
  control->downloads = std::make_unique<DownloadGuard>(control->view, control->gestures);
  raw->errorPage = std::make_unique<ErrorPageView>(raw->view);
  raw->recovery = std::make_unique<WebProcessRecovery>(raw->view, webProcessEndedPage_);

  const BrowserHandle handle = ++lastHandle_;
  controls_.emplace(handle, std::move(control));
  return handle;
}

bool BrowserAdapter::queryWebBrowser(BrowserHandle control) {
  Control* found = find(control);
  if (found == nullptr || found->window == 0) return false;
  found->interfaceHeld = true;
  return true;
}

WindowHandle BrowserAdapter::controlWindow(BrowserHandle control) {
  Control* found = find(control);
  return found == nullptr ? 0 : found->window;
}

void BrowserAdapter::putOffline(BrowserHandle control, std::int16_t variantBool) {
  if (Control* found = find(control)) found->offline = variantBool != 0;
}

void BrowserAdapter::putSilent(BrowserHandle control, std::int16_t variantBool) {
  if (Control* found = find(control)) found->silent = variantBool != 0;
}

void BrowserAdapter::execZoom(BrowserHandle control, std::int32_t level) {
  Control* found = find(control);
  if (found == nullptr || found->window == 0) return;
  // The level sizes text only, as the text size of the Windows component does; pictures and
  // layout boxes keep their size. The setting is shared by every view, which all want it.
  webkit_settings_set_zoom_text_only(webkit_web_view_get_settings(found->view), TRUE);
  webkit_web_view_set_zoom_level(found->view, TextZoomFactors[std::clamp(level, 0, 4)]);
}

void BrowserAdapter::navigate(BrowserHandle control, const std::string& address) {
  Control* found = find(control);
  if (found == nullptr || found->window == 0) return;
  // Every address goes to WebKit, the empty one included: the Windows component refuses none
  // either, and reports each navigation it starts.
  const std::string uri = webAddress(address);
  if (!address.empty()) found->errorPage->setHome(uri);  // where its retries go
  webkit_web_view_load_uri(found->view, uri.c_str());
}

void BrowserAdapter::releaseBrowser(BrowserHandle control) {
  if (Control* found = find(control)) found->interfaceHeld = false;
}

void BrowserAdapter::destroyControl(BrowserHandle control) {
  const auto found = controls_.find(control);
  if (found == controls_.end()) return;
  Control* raw = found->second.get();
  g_signal_handlers_disconnect_by_data(raw->view, raw);
  raw->downloads.reset();  // closes an open file chooser and cancels its download
  raw->errorPage.reset();
  raw->recovery.reset();
  // Destroying the widget closes the page (and with it the web process) and removes it from the
  // host's container; the window adapter drops its handle when the widget goes.
  if (raw->window != 0) gtk_widget_destroy(GTK_WIDGET(raw->view));
  g_object_unref(raw->view);
  controls_.erase(found);
}

}  // namespace zorvik::gtk
