#pragma once
// The small text formatting the program's messages use.
#include <string>
#include <vector>

namespace zorvik {

// Replaces each "%s" or "%d" of `format`, left to right, by the next of `values`. The values are
// inserted as they are, never read as formats themselves.
std::string formatText(const char* format, const std::vector<std::string>& values);

}  // namespace zorvik
