#pragma once
// The view's own page for when it cannot show the site: a title and one paragraph, nothing from
// the web in it. The texts are the program's (code page 936 bytes); the page is UTF-8 HTML.
#include <string>

namespace zorvik::gtk {

std::string errorPageHtml(const std::string& title, const std::string& message);

}  // namespace zorvik::gtk
