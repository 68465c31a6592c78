#pragma once
// The program's own directory, found from its executable's path, and the current directory that
// start-up makes of it.
#include <cstdint>
#include <functional>
#include <string>

namespace zorvik {

// The part of an executable's path before its last backslash, scanning the path as ANSI text so
// that a backslash byte inside a double-byte character is not taken for a separator. Returns
// false when the path holds no separator.
bool executableDirectory(const std::string& path, const std::function<bool(std::uint8_t)>& isLead,
                         std::string& directory);

// The directory to make current for `directory`. A program in a drive's root leaves a bare drive
// ("C:"), which as a current directory means the drive's own current directory, not its root; the
// root ("C:\\") is entered instead, so the program does not stay where it was started from.
std::string currentDirectoryFor(const std::string& directory);

}  // namespace zorvik
