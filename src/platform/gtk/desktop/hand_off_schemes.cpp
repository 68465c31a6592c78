#include "platform/gtk/desktop/hand_off_schemes.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace zorvik::gtk {

namespace {

// The page that asks for a new window is untrusted (plain http: anyone on the network path can
// replace it), and the desktop's handler for an address runs with the user's rights: file: opens
// any local file with its default application (a .desktop file or a script among them), smb: and
// the like fetch such a file from another machine first, and custom schemes start whatever
// program registered them, with the page's payload as its argument. A web page may only reach a
// web browser or a mail composer, which expect addresses from the web.
constexpr std::array<std::string_view, 3> HandedOffSchemes = {"http", "https", "mailto"};

bool isSchemeCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

bool sameLetters(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

bool mayHandOff(std::string_view uri) {
  // Addresses from WebKit are encoded; a raw space or control character means someone built the
  // address by hand, and handlers that split their command line would see two arguments.
  const bool plain = std::ranges::none_of(
      uri, [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
  const std::size_t colon = uri.find(':');
  if (!plain || colon == std::string_view::npos || colon == 0) return false;
  const std::string_view scheme = uri.substr(0, colon);
  if (!std::ranges::all_of(scheme, isSchemeCharacter)) return false;
  return std::ranges::any_of(
      HandedOffSchemes, [&](std::string_view allowed) { return sameLetters(scheme, allowed); });
}

}  // namespace zorvik::gtk
