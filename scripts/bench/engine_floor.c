/* The engine floor of the start-up benchmark: the least GTK + WebKitGTK program that shows a page
 * in a window like the client's (414 x 575, fixed size) with the same user agent. What it costs is
 * what the engine costs; the client is measured against it. Options switch single engine
 * settings on or off so that the benchmark can show what each one is worth:
 *
 *   engine_floor USER_AGENT URL [--cache-model=viewer|browser|web] [--no-webgl] [--no-webaudio]
 *                [--no-mediasource] [--no-page-cache] [--no-accel] [--sandbox]
 *                [--web-process-limit=MB] [--early-web-process]
 *
 * --early-web-process starts the view's web process before the window is shown: the view is given
 * an empty data: address that its policy handler then refuses, so nothing is loaded, shown, kept
 * in the history or sent. The address follows once the window is shown, in the same process.
 *
 * Built by scripts/bench-startup.py with the compiler and pkg-config (webkit2gtk-4.1). */
#include <gtk/gtk.h>
#include <stdlib.h>
#include <string.h>
#include <webkit2/webkit2.h>

static gboolean has(int argc, char** argv, const char* option) {
  for (int i = 3; i < argc; ++i) {
    if (strcmp(argv[i], option) == 0) return TRUE;
  }
  return FALSE;
}

static const char* value(int argc, char** argv, const char* prefix) {
  for (int i = 3; i < argc; ++i) {
    if (strncmp(argv[i], prefix, strlen(prefix)) == 0) return argv[i] + strlen(prefix);
  }
  return NULL;
}

static const char* const EarlyAddress = "data:,";

static gboolean refuse_early_address(WebKitWebView* view, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer data) {
  (void)view;
  (void)data;
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (strcmp(uri, EarlyAddress) != 0) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc < 3) return 2;

  WebKitMemoryPressureSettings* pressure = NULL;
  const char* limit = value(argc, argv, "--web-process-limit=");
  if (limit != NULL) {
    pressure = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(pressure, (guint)atoi(limit));
  }
  WebKitWebContext* context =
      pressure != NULL ? WEBKIT_WEB_CONTEXT(g_object_new(
                             WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", pressure, NULL))
                       : webkit_web_context_get_default();
  if (has(argc, argv, "--sandbox")) webkit_web_context_set_sandbox_enabled(context, TRUE);
  const char* model = value(argc, argv, "--cache-model=");
  if (model != NULL) {
    webkit_web_context_set_cache_model(
        context, strcmp(model, "viewer") == 0    ? WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER
                 : strcmp(model, "browser") == 0 ? WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER
                                                 : WEBKIT_CACHE_MODEL_WEB_BROWSER);
  }

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_user_agent(settings, argv[1]);
  if (has(argc, argv, "--no-webgl")) webkit_settings_set_enable_webgl(settings, FALSE);
  if (has(argc, argv, "--no-webaudio")) webkit_settings_set_enable_webaudio(settings, FALSE);
  if (has(argc, argv, "--no-mediasource")) webkit_settings_set_enable_mediasource(settings, FALSE);
  if (has(argc, argv, "--no-page-cache")) webkit_settings_set_enable_page_cache(settings, FALSE);
  if (has(argc, argv, "--no-accel")) {
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 414, 575);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  GtkWidget* view = GTK_WIDGET(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings, NULL));
  gtk_container_add(GTK_CONTAINER(window), view);
  if (has(argc, argv, "--early-web-process")) {
    g_signal_connect(view, "decide-policy", G_CALLBACK(refuse_early_address), NULL);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), EarlyAddress);
  }
  gtk_widget_show_all(window);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[2]);
  gtk_main();
  return 0;
}
