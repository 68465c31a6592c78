#include "platform/gtk/desktop/web/web_engine.h"

#include <string>
#include <utility>

#include "platform/gtk/desktop/web/engine_tuning.h"

namespace zorvik::gtk {

namespace {

constexpr const char* ProgramFolder = "zorvik";

WebKitSettings* makeSettings() {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_site_specific_quirks(settings, FALSE);
  // A small fixed-size view showing a mobile site needs no GPU compositing; rendering in the web
  // process without it starts the page sooner and keeps the process tree much smaller.
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // Nothing in the program may open a page's inspector.
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  // The page is untrusted: window.open() asks for a new window only from the user's own input,
  // and the browser adapter checks that again before anything leaves the program.
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  // A page may not make the fixed-size window full screen: its request fails as in a browser
  // that refuses (the view also refuses WebKit's enter-fullscreen, see page_refusals.h).
  webkit_settings_set_enable_fullscreen(settings, FALSE);
  tuneWebSettings(settings);
  return settings;
}

WebKitWebsiteDataManager* makeDataManager(const WebStorageFolders& folders) {
  // Without a data folder everything stays in memory: nothing is written, and a login ends with
  // the run.
  WebKitWebsiteDataManager* manager =
      folders.data.empty()
          ? webkit_website_data_manager_new_ephemeral()
          : webkit_website_data_manager_new("base-data-directory", folders.data.c_str(),
                                            "base-cache-directory", folders.cache.c_str(), nullptr);
  // HTTP passwords would otherwise go to the desktop's keyring, outside the program's folders.
  webkit_website_data_manager_set_persistent_credential_storage_enabled(manager, FALSE);
  if (folders.data.empty()) return manager;
  // The site's login survives a restart, as the Windows component keeps its cookies in the
  // user's profile. Only cookies with an expiry are written; session cookies stay in memory and
  // end with the program. SQLite lets two copies of the program share the file safely.
  const std::string cookies = folders.data + "/cookies.sqlite";
  webkit_cookie_manager_set_persistent_storage(
      webkit_website_data_manager_get_cookie_manager(manager), cookies.c_str(),
      WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  return manager;
}

std::string programFolderIn(const char* parent) {
  gchar* path = g_build_filename(parent, ProgramFolder, nullptr);  // ours until g_free
  std::string folder(path);
  g_free(path);
  return folder;
}

}  // namespace

WebStorageFolders userWebStorageFolders() {
  // GLib reads XDG_DATA_HOME and XDG_CACHE_HOME and falls back to the defaults under HOME.
  return {programFolderIn(g_get_user_data_dir()), programFolderIn(g_get_user_cache_dir())};
}

WebEngine::WebEngine(const WebStorageFolders& folders, std::function<bool()> sandboxAllowed)
    : dataManager_(makeDataManager(folders)),
      context_(webkit_web_context_new_with_website_data_manager(dataManager_)),
      settings_(makeSettings()),
      sandboxAllowed_(std::move(sandboxAllowed)) {
  tuneWebContext(context_);
}

WebEngine::~WebEngine() {
  g_object_unref(settings_);
  g_object_unref(context_);
  g_object_unref(dataManager_);
}

void WebEngine::installUserAgent(std::string_view text) {
  // WebKit copies the string; `copy` only supplies the terminator the C call needs.
  const std::string copy(text);
  webkit_settings_set_user_agent(settings_, copy.c_str());
}

WebKitWebView* WebEngine::newWebView() {
  if (sandboxAllowed_) {
    // The page is untrusted (plain http): its web process runs in WebKit's bubblewrap sandbox,
    // without the user's files, network namespace or new privileges. It must be set before the
    // first view starts a web process. Where it cannot start, WebKit would end the program
    // instead; the page then runs as WebKitGTK runs it by default.
    webkit_web_context_set_sandbox_enabled(context_, sandboxAllowed_() ? TRUE : FALSE);
    sandboxAllowed_ = nullptr;
  }
  return WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "settings", settings_, nullptr));
}

}  // namespace zorvik::gtk
