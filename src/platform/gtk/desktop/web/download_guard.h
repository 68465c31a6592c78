#pragma once
// The downloads of one web view: never silent. A page is untrusted, and WebKit on its own saves a
// download (a Content-Disposition attachment, a download link, a scripted click on one) straight
// into the user's folders. Here a download that follows a press in the view (UserGestures) asks
// where to save it with the desktop's own file chooser, preset to the XDG download folder and the
// suggested name, and writes nothing if the user cancels; any other download is cancelled before
// it writes anything. A download that comes of a navigation WebKit saw started by a script
// (not by the user's input) is cancelled even when a press is unspent, so that a page's own
// download cannot take the turn of the user's next click. The context menu's "Download Linked
// File" follows its right click. GUI thread only.
#include <webkit2/webkit2.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/desktop/web/user_gestures.h"

namespace zorvik::gtk {

class DownloadGuard {
 public:
  // `view` and `gestures` are not owned and must outlive the guard; the guard listens to the
  // view's web context from construction to destruction.
  DownloadGuard(WebKitWebView* view, UserGestures& gestures);
  // Closes any open file chooser and cancels its download.
  ~DownloadGuard();
  DownloadGuard(const DownloadGuard&) = delete;
  DownloadGuard& operator=(const DownloadGuard&) = delete;

  // Every navigation the view allows, with WebKit's word on whether the user's input started it.
  void navigationDecided(const char* uri, bool userGesture);

  struct PendingSave;

 private:
  bool startedByScript(const char* uri) const;
  static void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer data);
  void admit(WebKitDownload* download);
  void forget(PendingSave* save);

  WebKitWebView* view_;
  UserGestures& gestures_;
  WebKitWebContext* context_;  // the view's; one reference held while connected
  gulong startedHandler_ = 0;
  // The latest navigations (address, user gesture), newest last; a download's request is one of
  // them unless it came from the context menu.
  std::deque<std::pair<std::string, bool>> recentNavigations_;
  // Downloads waiting for their destination or for the user's answer; each holds a reference to
  // its download and owns its chooser.
  std::vector<std::unique_ptr<PendingSave>> pending_;
};

}  // namespace zorvik::gtk
