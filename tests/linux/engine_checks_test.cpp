// The checks made before the web engine starts, without a display: whether bubblewrap can make
// the sandbox (stand-in helper programs), whether the user's folders it binds from let it, and
// whether the storage folders can be used.
#include "platform/gtk/desktop/web/engine_checks.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gtk/desktop/web/sandbox_folders.h"
#include "platform/gtk/desktop/web/sandbox_trial.h"
#include "platform/gtk/desktop/web/storage_folder.h"
#include "scratch_folder.h"

namespace zorvik::gtk {
namespace {

// The scratch folder, and a file of given text and mode in it.
class Scratch : public ScratchFolder {
 protected:
  std::string file(const std::string& name, const std::string& text, mode_t mode = 0644) const {
    std::ofstream(path(name)) << text;
    chmod(path(name).c_str(), mode);
    return path(name);
  }
};

std::string contentOf(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool isFolder(const std::string& path) { return g_file_test(path.c_str(), G_FILE_TEST_IS_DIR); }

using SandboxTrialTest = Scratch;

TEST_F(SandboxTrialTest, TellsWhyTheSandboxCannotStartAndWhatWouldEnableIt) {
  const std::string proxy = file("proxy", "#!/bin/sh\n", 0755);
  const std::string refused =
      file("refused",
           "#!/bin/sh\necho 'bwrap: No permissions to create new namespace' >&2\nexit 1\n", 0755);
  const std::string allowed = file("allowed", "#!/bin/sh\nexit 0\n", 0755);
  struct Case {
    SandboxHelpers helpers;
    std::vector<std::string> told;  // parts of the blocker; none: the sandbox can start
  };
  const Case cases[] = {
      {{path("no-bwrap"), proxy}, {path("no-bwrap") + " is missing", "installing bubblewrap"}},
      {{allowed, path("no-proxy")},
       {path("no-proxy") + " is missing", "installing xdg-dbus-proxy"}},
      {{refused, proxy},
       {"bwrap: No permissions to create new namespace", "allowing unprivileged user namespaces"}},
      {{allowed, proxy}, {}},
  };
  for (const Case& c : cases) {
    SandboxTrial trial(c.helpers);
    const std::string blocker = trial.blocker();
    SCOPED_TRACE(c.helpers.bubblewrap + " " + c.helpers.dbusProxy + ": " + blocker);
    EXPECT_EQ(blocker.empty(), c.told.empty());
    for (const std::string& part : c.told) EXPECT_NE(blocker.find(part), std::string::npos);
    EXPECT_EQ(trial.blocker(), blocker);  // asked again, the same answer
  }
}

using StorageFolderTest = Scratch;

TEST_F(StorageFolderTest, MakesMissingFoldersPrivateAndLeavesWhatStandsThereAsItIs) {
  const std::string text = "the user's own file\n";
  file("a-file", text);
  struct Case {
    std::string name;
    std::string problem;  // empty: usable
  };
  const Case cases[] = {
      {"missing", ""},
      {"missing-parent/zorvik", ""},
      {"a-file", "is not a folder"},
      {"a-file/zorvik", "cannot be made (Not a directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(storageFolderProblem(path(c.name)), c.problem);
    if (c.problem.empty()) {
      struct stat made {};
      ASSERT_EQ(stat(path(c.name).c_str(), &made), 0);
      EXPECT_TRUE(S_ISDIR(made.st_mode));
      EXPECT_EQ(made.st_mode & 0777, 0700u);
    }
  }
  EXPECT_EQ(contentOf(path("a-file")), text);
}

TEST_F(StorageFolderTest, UnusableDataKeepsTheStateInMemoryAnUnusableCacheOnlyTellsSo) {
  file("file", "the user's own file\n");
  ASSERT_EQ(g_mkdir_with_parents(path("broken-keys/mediakeys").c_str(), 0700), 0);
  file("broken-keys/mediakeys/v1", "");
  struct Case {
    WebStorageFolders wanted;
    bool dataKept;
    std::string told;  // the folder the one notice names; empty: no notice
  };
  const Case cases[] = {
      {{path("data"), path("cache")}, true, ""},
      {{path("file"), path("cache")}, false, path("file")},
      {{path("broken-keys"), path("cache")}, false, path("broken-keys/mediakeys/v1")},
      {{path("data"), path("file")}, true, path("file")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wanted.data + ", " + c.wanted.cache);
    std::vector<std::string> notices;
    const WebStorageFolders usable = usableStorageFolders(c.wanted, notices);
    EXPECT_EQ(usable.data, c.dataKept ? c.wanted.data : "");
    EXPECT_EQ(usable.cache, c.wanted.cache);
    ASSERT_EQ(notices.size(), c.told.empty() ? 0u : 1u);
    if (!c.told.empty()) {
      EXPECT_NE(notices[0].find(c.told), std::string::npos) << notices[0];
    }
    // The sandbox binds this folder: it must stand before the first web process.
    if (c.dataKept) {
      EXPECT_TRUE(isFolder(c.wanted.data + "/mediakeys/v1"));
    }
  }
}

TEST_F(StorageFolderTest, MissingHelpersTurnTheSandboxOffWithOneNotice) {
  SandboxTrial missing(SandboxHelpers{path("no-bwrap"), path("no-proxy")});
  std::vector<std::string> notices;
  EXPECT_FALSE(sandboxCanStart(missing, {{"HOME", path("home")}}, notices));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("without WebKit's sandbox"), std::string::npos);
}

using SandboxFoldersTest = Scratch;

TEST_F(SandboxFoldersTest, AMissingFolderOrOneToEnterLetsTheSandboxStartAnythingElseNot) {
  file("a-file", "");
  ASSERT_EQ(g_mkdir_with_parents(path("runtime").c_str(), 0700), 0);
  struct Case {
    std::string name;
    std::string problem;  // empty: the sandbox can use it
  };
  const Case cases[] = {
      {"runtime", ""},
      {"missing", ""},
      {"a-file", "is not a folder"},
      {"a-file/runtime", "cannot be read (Not a directory)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sandboxSourceProblem(path(c.name)), c.problem) << c.name;
  }
  EXPECT_FALSE(g_file_test(path("missing").c_str(), G_FILE_TEST_EXISTS));

  // With bubblewrap able to start, one unusable folder alone turns the sandbox off.
  const std::string allowed = file("allowed", "#!/bin/sh\nexit 0\n", 0755);
  SandboxTrial trial(SandboxHelpers{allowed, allowed});
  std::vector<std::string> notices;
  EXPECT_TRUE(sandboxCanStart(trial, {{"HOME", path("runtime")}}, notices));
  EXPECT_TRUE(notices.empty());
  EXPECT_FALSE(sandboxCanStart(
      trial, {{"HOME", path("runtime")}, {"XDG_RUNTIME_DIR", path("a-file")}}, notices));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("XDG_RUNTIME_DIR (" + path("a-file") + ") is not a folder"),
            std::string::npos)
      << notices[0];
}

TEST(SandboxFolders, AreTheUsersAsGLibFindsThem) {
  const std::vector<NamedFolder> folders = sandboxSourceFolders();
  ASSERT_EQ(folders.size(), 5u);
  EXPECT_EQ(folders[0].path, g_get_home_dir());
  EXPECT_EQ(folders[4].name, "XDG_RUNTIME_DIR");
  EXPECT_EQ(folders[4].path, g_get_user_runtime_dir());
}

}  // namespace
}  // namespace zorvik::gtk
