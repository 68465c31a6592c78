// A folder of its own for each test, under the system's temporary folder, removed with the test.
#pragma once

#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace zorvik::gtk {

class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    gchar* made = g_dir_make_tmp("zorvik-test-XXXXXX", nullptr);
    ASSERT_NE(made, nullptr);
    root_ = made;
    g_free(made);
  }
  void TearDown() override {
    const std::string command = "rm -rf '" + root_ + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  std::string path(const std::string& name) const { return root_ + "/" + name; }

  std::string root_;  // made by SetUp, removed with everything in it by TearDown
};

}  // namespace zorvik::gtk
