#pragma once
// Hands an address to the user's default browser, outside the program's windows: the web view's
// new-window requests and the URL hand-off port both end here. GUI thread only.

namespace zorvik::gtk {

// GIO finds the handler registered for the address's scheme; xdg-open, the desktop's own
// fallback, gets it when GIO finds none. `uri` is UTF-8. Nothing reports whether a browser
// opened, as ShellExecuteA's result is not examined either.
void openInDefaultBrowser(const char* uri);

}  // namespace zorvik::gtk
