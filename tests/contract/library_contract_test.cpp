// Binding an export by name: the one library the program binds (urlmon.dll, its
// UrlMkSetSessionOption), a library without that export, a library that is not there, and the call
// of the export itself, which the program makes once with the user agent.
#include <cstring>
#include <string>

#include "platform/win_values.h"
#include "port_contract.h"

namespace zorvik::contract {
namespace {

constexpr char Export[] = "UrlMkSetSessionOption";

TEST_P(PortContract, TheUrlLayersLibraryHasTheUserAgentExportAndNoOther) {
  const ModuleHandle urlmon = library().loadLibrary("urlmon.dll");
  ASSERT_NE(urlmon, 0u);
  EXPECT_NE(library().getProcAddress(urlmon, Export), 0u);
  EXPECT_EQ(library().getProcAddress(urlmon, "ZorvikNoSuchExport"), 0u);
  library().freeLibrary(urlmon);
}

TEST_P(PortContract, ALibraryWithoutTheExportLoadsButOffersNoEntry) {
  const std::string path = ports().libraryWithoutTheExport();
  const ModuleHandle module = library().loadLibrary(path);
  ASSERT_NE(module, 0u) << path;
  EXPECT_EQ(library().getProcAddress(module, Export), 0u);
  library().freeLibrary(module);
}

TEST_P(PortContract, ALibraryThatIsNotThereDoesNotLoad) {
  for (const char* path : {"zorvik-no-such-library.dll", "C:\\zorvik-no-such-folder\\urlmon.dll"}) {
    EXPECT_EQ(library().loadLibrary(path), 0u) << path;
  }
}

TEST_P(PortContract, TheUserAgentCallSucceedsAndLeavesTheStackBalanced) {
  const ModuleHandle urlmon = library().loadLibrary("urlmon.dll");
  ASSERT_NE(urlmon, 0u);
  const EntryPoint entry = library().getProcAddress(urlmon, Export);
  ASSERT_NE(entry, 0u);
  const char agent[] = "ZorvikContract/1.0";
  const ExternalCallResult outcome = library().callFourWords(
      entry,
      {win::UrlmonOptionUserAgent, reinterpret_cast<std::uintptr_t>(agent), std::strlen(agent), 0});
  EXPECT_EQ(outcome.result, win::SOk);
  EXPECT_TRUE(outcome.stackBalanced);
  library().freeLibrary(urlmon);
}

}  // namespace
}  // namespace zorvik::contract
