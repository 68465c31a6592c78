#include "services/program_directory.h"

namespace zorvik {

bool executableDirectory(const std::string& path, const std::function<bool(std::uint8_t)>& isLead,
                         std::string& directory) {
  std::size_t cut = std::string::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(path[i]);
    if (isLead(byte) && i + 1 < path.size()) {
      ++i;  // the trail byte may equal '\\' and is not a separator
    } else if (byte == '\\') {
      cut = i;
    }
  }
  if (cut == std::string::npos) return false;
  directory = path.substr(0, cut);
  return true;
}

std::string currentDirectoryFor(const std::string& directory) {
  // A drive letter and a colon, alone or after the long-path prefix "\\\\?\\".
  const std::size_t size = directory.size();
  const char letter = size >= 2 ? static_cast<char>(directory[size - 2] | 0x20) : '\0';
  const bool endsInDrive =
      size >= 2 && directory[size - 1] == ':' && letter >= 'a' && letter <= 'z';
  if (endsInDrive && (size == 2 || directory.compare(0, size - 2, "\\\\?\\") == 0)) {
    return directory + "\\";
  }
  return directory;
}

}  // namespace zorvik
