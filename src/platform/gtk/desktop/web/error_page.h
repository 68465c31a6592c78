#pragma once
// The web view's own page for a page that cannot be loaded, in the program's language: what
// failed in plain words, the address, and a retry link to the home page. It replaces WebKit's
// one-line English message, which left a user of this program with a broken window and no way
// forward. Every page built here declares its language, zh-CN.
#include <glib.h>

#include <optional>
#include <string>
#include <string_view>

namespace zorvik::gtk {

enum class LoadFailure { NoNetwork, NameNotResolved, Refused, TimedOut, Tls, Other };

// The kind of failure of a `load-failed` error, or nothing for the ends of a load that are no
// failure of the page: a load cancelled by another one or by the program's own policy decisions,
// a response handed to a download, a plug-in taking the load over.
std::optional<LoadFailure> loadFailureOf(const GError* error);

// The page as UTF-8 HTML. `failingUri` is the page's address and `homeUri` the retry link's, both
// UTF-8; both come from the network side (the page is untrusted input) and are escaped. The page
// runs no script and loads nothing.
std::string loadErrorPageHtml(LoadFailure failure, std::string_view failingUri,
                              std::string_view homeUri);

// A page of the program's own with a title and one paragraph (both code page 936 bytes, from
// texts.def), for when the view cannot show the site at all; nothing from the web is in it.
std::string errorPageHtml(const std::string& title, const std::string& message);

// `text` with the characters that mean something in HTML text and quoted attributes escaped.
std::string htmlEscaped(std::string_view text);

}  // namespace zorvik::gtk
