#pragma once
// Hands an address to the user's default browser (or mail program), outside the program's windows:
// the web view's new-window requests and the URL hand-off port both end here. GUI thread only.

namespace zorvik::gtk {

// GIO finds the handler registered for the address's scheme. Only http:, https: and mailto:
// addresses are handed over (hand_off_schemes.h); any other is dropped, and nothing falls back to
// xdg-open, which would open anything. `uri` is UTF-8. Nothing reports whether a browser opened,
// as ShellExecuteA's result is not examined either.
void openInDefaultBrowser(const char* uri);

}  // namespace zorvik::gtk
