// The logic's folders are layers: a file includes only its own folder, the folders below it and
// the ports. The rule is read from the sources themselves, so a new include that points upward, or
// one of a platform header, fails here rather than in a review.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zorvik::test {
namespace {

namespace fs = std::filesystem;

// Higher includes lower, never the other way.
const std::map<std::string, int> LayerRank = {{"app", 3}, {"ui", 2}, {"web", 1}, {"services", 0}};

fs::path sourceRoot() {
  return fs::path(__FILE__).parent_path().parent_path().parent_path() / "src";
}

struct Include {
  bool quoted = false;  // "..." rather than <...>
  std::string target;
};

// The target of an #include line, or nothing for any other line.
std::optional<Include> includeOf(const std::string& line) {
  std::size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return std::nullopt;
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return std::nullopt;
  at = line.find_first_not_of(" \t", at + 7);
  if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) return std::nullopt;
  const char close = line[at] == '"' ? '"' : '>';
  const std::size_t end = line.find(close, at + 1);
  if (end == std::string::npos) return std::nullopt;
  return Include{close == '"', line.substr(at + 1, end - at - 1)};
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

// Headers of the platforms the adapters wrap; the logic reaches them only through the ports.
bool isPlatformHeader(const std::string& target) {
  for (const char* prefix : {"windows.h", "gtk/", "gdk/", "glib", "gio/", "webkit", "libdbusmenu",
                             "X11/", "platform/win32/", "platform/gtk/"}) {
    if (startsWith(target, prefix)) return true;
  }
  return false;
}

TEST(LogicLayers, IncludesPointOnlyDownwardAndNeverAtThePlatform) {
  std::vector<std::string> wrong;
  int files = 0;
  int layerIncludes = 0;
  for (const auto& [folder, rank] : LayerRank) {
    for (const fs::directory_entry& entry : fs::directory_iterator(sourceRoot() / folder)) {
      ++files;
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        const std::optional<Include> include = includeOf(line);
        if (!include) continue;
        const std::string where = folder + "/" + entry.path().filename().string() + ":" +
                                  std::to_string(number) + ": " + line;
        if (isPlatformHeader(include->target)) {
          wrong.push_back(where);
          continue;
        }
        if (!include->quoted) continue;
        const auto layer = LayerRank.find(include->target.substr(0, include->target.find('/')));
        if (layer == LayerRank.end()) continue;
        ++layerIncludes;
        if (layer->second > rank) wrong.push_back(where);
      }
    }
  }
  // The rule held over the real sources, not over an empty or misplaced tree.
  ASSERT_GT(files, 20);
  ASSERT_GT(layerIncludes, 50);
  EXPECT_EQ(wrong, std::vector<std::string>{});
}

}  // namespace
}  // namespace zorvik::test
