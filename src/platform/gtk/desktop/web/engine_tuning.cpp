#include "platform/gtk/desktop/web/engine_tuning.h"

namespace zorvik::gtk {

void tuneWebSettings(WebKitSettings* settings) {
  // Features a mobile joke site has no use for. Measured, they cost nothing while no page uses
  // them (the same private memory with them on or off); off, a page that asks for them gets no
  // GL context, audio thread or media pipeline in the web process, and what an untrusted page
  // cannot start it cannot abuse.
  webkit_settings_set_enable_webgl(settings, FALSE);
  webkit_settings_set_enable_webaudio(settings, FALSE);
  webkit_settings_set_enable_mediasource(settings, FALSE);
  webkit_settings_set_enable_media_stream(settings, FALSE);
  webkit_settings_set_enable_webrtc(settings, FALSE);
  // The page cache stays on: it is what makes going back instant. Measured on the floor program:
  // back navigation 7-26 ms with it, 90-220 ms without (the page is loaded and laid out again),
  // for no measurable memory: it keeps only the last few pages.
  webkit_settings_set_enable_page_cache(settings, TRUE);
}

void tuneWebContext(WebKitWebContext* context) {
  // A browser of few pages rather than many tabs and sites: smaller bounds for the memory and
  // disk caches than the default WEB_BROWSER model, which matters for a client left running in
  // the tray for days. DOCUMENT_VIEWER would save no more on this site (the same private memory
  // after load and after 20 pages) but turns the page cache off, making each back navigation
  // 20 times slower.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
}

}  // namespace zorvik::gtk
