#pragma once
// The browser engine state that is one per process, owned by the composition root and lent to
// the adapters that need it (the library adapter installs the user agent, the browser adapter
// makes views). It holds:
//   - the WebKitSettings every view shares, so that one installed user agent reaches every
//     request of every view, the way the URL layer's session option does on Windows;
//   - the web context with the web-process sandbox on (where it can start, see sandbox_trial.h),
//     and its website data manager, which keeps the site's state (cookies, local storage, HTTP
//     cache) in the program's own folders, or in memory where they cannot be used
//     (storage_folder.h).
// GUI thread only; GTK must be initialised before one is made.
#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <string_view>

namespace zorvik::gtk {

// Where the site's state is kept: `data` for what must survive (persistent cookies, local
// storage, databases), `cache` for what may be thrown away (the HTTP cache). An empty `data`
// keeps all of it in memory for the run, writing nothing.
struct WebStorageFolders {
  std::string data;
  std::string cache;
};

// The user's folders for this program: $XDG_DATA_HOME/zorvik and $XDG_CACHE_HOME/zorvik (by
// default ~/.local/share/zorvik and ~/.cache/zorvik).
WebStorageFolders userWebStorageFolders();

class WebEngine {
 public:
  // Nothing is written until a page stores something; WebKit makes the folders when it needs
  // them. `sandboxAllowed` is asked once, just before the first view is made: whether the web
  // process may run in WebKit's sandbox here (engine_checks.h). Asking that late lets the check
  // run alongside the program's start.
  WebEngine(const WebStorageFolders& folders, std::function<bool()> sandboxAllowed);
  ~WebEngine();
  WebEngine(const WebEngine&) = delete;
  WebEngine& operator=(const WebEngine&) = delete;

  // Makes `text` (copied) the user agent of every later request of every view.
  void installUserAgent(std::string_view text);

  // A new web view with the shared settings in the engine's context, as a floating reference.
  WebKitWebView* newWebView();

  WebKitSettings* settings() const { return settings_; }
  WebKitWebContext* context() const { return context_; }

 private:
  // One reference each, from construction to destruction; views hold their own.
  WebKitWebsiteDataManager* dataManager_ = nullptr;
  WebKitWebContext* context_ = nullptr;
  WebKitSettings* settings_ = nullptr;
  std::function<bool()> sandboxAllowed_;  // until the first view
};

}  // namespace zorvik::gtk
