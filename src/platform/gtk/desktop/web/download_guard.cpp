#include "platform/gtk/desktop/web/download_guard.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <string>

namespace zorvik::gtk {

struct DownloadGuard::PendingSave {
  DownloadGuard* guard = nullptr;
  WebKitDownload* download = nullptr;       // one reference, released by forget()
  GtkFileChooserNative* chooser = nullptr;  // owned once the destination is asked for
  gulong decideHandler = 0;
  gulong failedHandler = 0;
};

namespace {

// Enough for the navigations between a click and its download's response (redirects, frames).
constexpr std::size_t RecentNavigationsKept = 32;

using PendingSave = DownloadGuard::PendingSave;

// A download nobody asked for: nothing may reach the disk, whatever WebKit does next.
gboolean refuseDestination(WebKitDownload* download, gchar*, gpointer) {
  webkit_download_cancel(download);
  return TRUE;  // no destination: WebKit's default would pick the download folder
}

std::string folderForDownloads() {
  const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  return folder != nullptr ? folder : g_get_home_dir();
}

// The file name part of the page's suggestion (WebKit has already made it one name).
std::string suggestedName(const char* suggested) {
  gchar* base =
      g_path_get_basename(suggested != nullptr && suggested[0] != '\0' ? suggested : "download");
  std::string name = base;
  g_free(base);
  return name;
}

}  // namespace

DownloadGuard::DownloadGuard(WebKitWebView* view, UserGestures& gestures)
    : view_(view),
      gestures_(gestures),
      context_(WEBKIT_WEB_CONTEXT(g_object_ref(webkit_web_view_get_context(view)))) {
  startedHandler_ =
      g_signal_connect(context_, "download-started", G_CALLBACK(onDownloadStarted), this);
}

DownloadGuard::~DownloadGuard() {
  g_signal_handler_disconnect(context_, startedHandler_);
  while (!pending_.empty()) {
    WebKitDownload* download = WEBKIT_DOWNLOAD(g_object_ref(pending_.back()->download));
    forget(pending_.back().get());
    webkit_download_cancel(download);
    g_object_unref(download);
  }
  g_object_unref(context_);
}

void DownloadGuard::navigationDecided(const char* uri, bool userGesture) {
  recentNavigations_.emplace_back(uri, userGesture);
  if (recentNavigations_.size() > RecentNavigationsKept) recentNavigations_.pop_front();
}

bool DownloadGuard::startedByScript(const char* uri) const {
  const auto latest = std::find_if(recentNavigations_.rbegin(), recentNavigations_.rend(),
                                   [uri](const auto& entry) { return entry.first == uri; });
  return latest != recentNavigations_.rend() && !latest->second;
}

void DownloadGuard::onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  auto* guard = static_cast<DownloadGuard*>(data);
  WebKitWebView* owner = webkit_download_get_web_view(download);
  if (owner != nullptr && owner != guard->view_) return;  // another view's guard decides
  const char* uri = webkit_uri_request_get_uri(webkit_download_get_request(download));
  if (owner != nullptr && !guard->startedByScript(uri != nullptr ? uri : "") &&
      guard->gestures_.take()) {
    guard->admit(download);
    return;
  }
  // Started by the page's own script or by nobody's view: cancelled before it has a file.
  g_signal_connect(download, "decide-destination", G_CALLBACK(refuseDestination), nullptr);
  webkit_download_cancel(download);
}

void DownloadGuard::admit(WebKitDownload* download) {
  auto save = std::make_unique<PendingSave>();
  save->guard = this;
  save->download = WEBKIT_DOWNLOAD(g_object_ref(download));
  PendingSave* raw = save.get();
  pending_.push_back(std::move(save));

  // Asked asynchronously: WebKit holds the download until a destination is set or it is
  // cancelled, and the program's event loop keeps running meanwhile.
  auto decide = +[](WebKitDownload*, gchar* suggested, gpointer data) -> gboolean {
    auto* save = static_cast<PendingSave*>(data);
    if (save->chooser != nullptr) return TRUE;
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(save->guard->view_));
    const std::string name = suggestedName(suggested);
    // The title names the file, as the chooser is the page's doing rather than the user's.
    save->chooser = gtk_file_chooser_native_new(
        name.c_str(), gtk_widget_is_toplevel(top) ? GTK_WINDOW(top) : nullptr,
        GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(save->chooser);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_file_chooser_set_current_folder(chooser, folderForDownloads().c_str());
    gtk_file_chooser_set_current_name(chooser, name.c_str());
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(save->chooser), TRUE);
    auto respond = +[](GtkNativeDialog*, gint response, gpointer data) {
      auto* save = static_cast<PendingSave*>(data);
      WebKitDownload* download = WEBKIT_DOWNLOAD(g_object_ref(save->download));
      gchar* path = response == GTK_RESPONSE_ACCEPT
                        ? gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(save->chooser))
                        : nullptr;
      save->guard->forget(save);  // the chooser and this record go first: cancelling reenters
      if (path != nullptr) {
        // The chooser has already asked before replacing a file.
        webkit_download_set_allow_overwrite(download, TRUE);
        webkit_download_set_destination(download, path);
        g_free(path);
      } else {
        webkit_download_cancel(download);
      }
      g_object_unref(download);
    };
    g_signal_connect(save->chooser, "response", G_CALLBACK(respond), save);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(save->chooser));
    return TRUE;
  };
  raw->decideHandler = g_signal_connect(download, "decide-destination", G_CALLBACK(decide), raw);
  // Failed (also cancelled by the page going away) before the user answered.
  auto failed = +[](WebKitDownload*, GError*, gpointer data) {
    auto* save = static_cast<PendingSave*>(data);
    save->guard->forget(save);
  };
  raw->failedHandler = g_signal_connect(download, "failed", G_CALLBACK(failed), raw);
}

void DownloadGuard::forget(PendingSave* save) {
  const auto found = std::ranges::find_if(
      pending_, [save](const std::unique_ptr<PendingSave>& entry) { return entry.get() == save; });
  if (found == pending_.end()) return;
  std::unique_ptr<PendingSave> entry = std::move(*found);
  pending_.erase(found);
  g_signal_handler_disconnect(entry->download, entry->decideHandler);
  g_signal_handler_disconnect(entry->download, entry->failedHandler);
  if (entry->chooser != nullptr) {
    gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(entry->chooser));
    g_object_unref(entry->chooser);
  }
  g_object_unref(entry->download);
}

}  // namespace zorvik::gtk
