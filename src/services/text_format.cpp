/*
 * Fills message formats by plain substitution: "%s-%d" with the single value "a" gives "a-%d",
 * because a marker past the last value is copied as text.
 */
#include "services/text_format.h"

namespace zorvik {

std::string formatText(const char* format, const std::vector<std::string>& values) {
  std::string out;
  std::size_t next = 0;
  for (const char* p = format; *p != '\0'; ++p) {
    if (p[0] == '%' && (p[1] == 's' || p[1] == 'd') && next < values.size()) {
      out += values[next++];
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace zorvik
