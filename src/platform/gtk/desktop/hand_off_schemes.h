#pragma once
// Which addresses may leave the program for the desktop's default handler. GUI-free, so that the
// rule is tested on a table of addresses.
#include <string_view>

namespace zorvik::gtk {

// True for an absolute http:, https: or mailto: address (scheme in any case) without spaces or
// control characters; false for everything else.
bool mayHandOff(std::string_view uri);

}  // namespace zorvik::gtk
