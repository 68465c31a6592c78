/* The engine's floor for the start-up benchmark: the least GTK + WebKitGTK program that shows a
 * page in a window of the client's size with a given user agent, everything else at WebKit's
 * defaults. Built by bench-startup.py.
 * Usage: bench_floor WIDTH HEIGHT USER_AGENT URL */
#include <stdlib.h>
#include <webkit2/webkit2.h>

int main(int argc, char** argv) {
  if (argc != 5 || !gtk_init_check(&argc, &argv)) return 2;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), atoi(argv[1]), atoi(argv[2]));
  WebKitWebView* view = WEBKIT_WEB_VIEW(webkit_web_view_new());
  webkit_settings_set_user_agent(webkit_web_view_get_settings(view), argv[3]);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_widget_show_all(window);
  webkit_web_view_load_uri(view, argv[4]);
  gtk_main();
  return 0;
}
