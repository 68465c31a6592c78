#include "platform/gtk/desktop/web/error_page.h"

#include "platform/gtk/system/captions.h"

namespace zorvik::gtk {

namespace {

// The texts are the program's own, but escaping keeps the page well-formed whatever they hold.
std::string escaped(const std::string& utf8) {
  std::string out;
  for (const char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::string errorPageHtml(const std::string& title, const std::string& message) {
  const std::string heading = escaped(utf8FromCp936(title));
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + heading +
         "</title><style>body{margin:0;padding:24px;background:#fff;color:#333;"
         "font:15px sans-serif}h1{font-size:18px}</style></head><body><h1>" +
         heading + "</h1><p>" + escaped(utf8FromCp936(message)) + "</p></body></html>";
}

}  // namespace zorvik::gtk
