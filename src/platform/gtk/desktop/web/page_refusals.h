#pragma once
// What a page may ask of the program and never gets. The page is untrusted, and the view is a
// fixed part of a fixed-size window: a page may not take the window over (full screen), open the
// print dialog (the view shows no dialog boxes of its own), or reach the user's devices and data
// (location, notifications, camera, microphone, clipboard and WebKit's other permission
// requests). GUI thread only.
#include <webkit2/webkit2.h>

namespace zorvik::gtk {

// Connects the refusals to `view` for its whole life (they hold no data of their own).
void refusePageTakeOvers(WebKitWebView* view);

}  // namespace zorvik::gtk
