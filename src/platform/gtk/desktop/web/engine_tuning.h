#pragma once
// The engine's settings for a client of one mobile site, chosen by measurement with
// scripts/bench-startup.py (docs/benchmarks.md, "Start-up benchmark"); the reasons are beside each
// choice in engine_tuning.cpp. Whoever makes the program's WebKitSettings and WebKitWebContext
// applies them there; GUI thread only, before the first view loads anything.
#include <webkit2/webkit2.h>

namespace zorvik::gtk {

// Features and caches of the settings every view of the program shares.
void tuneWebSettings(WebKitSettings* settings);

// The context's cache model.
void tuneWebContext(WebKitWebContext* context);

}  // namespace zorvik::gtk
