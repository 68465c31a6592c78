// Binding the external command and installing the user agent.
#include "web/browser_identity.h"

#include <cstring>

#include "services/text_format.h"
#include "test_support.h"

namespace zorvik::test {
namespace {

struct Identity : ::testing::Test {
  Program p;
  void SetUp() override {
    p.shell.prepareProcess();
    p.fake.clearLog();
  }
  std::vector<std::string> libraryCalls() {
    return only(p.fake.log, {"LoadLibraryA", "GetProcAddress", "FreeLibrary", "Call"});
  }
};

TEST_F(Identity, BindsFromTheProgramDirectoryFirstAndOnlyOnce) {
  p.fake.libraries["C:\\Zorvik\\urlmon.dll"] = {"UrlMkSetSessionOption"};
  const char* first = texts::MobileUserAgent;
  setSessionUserAgent(p.shell.textMemory(), p.shell.externalCommands(), first);
  const char* second = texts::MobileUserAgent;
  setSessionUserAgent(p.shell.textMemory(), p.shell.externalCommands(), second);
  EXPECT_EQ(libraryCalls(), (std::vector<std::string>{"LoadLibraryA(C:\\Zorvik\\urlmon.dll)",
                                                      "GetProcAddress(0x401,UrlMkSetSessionOption)",
                                                      "Call(0x501,0x10000001,135,0)",
                                                      "Call(0x501,0x10000001,135,0)"}));
  p.shell.textMemory().freeText(first);
  p.shell.textMemory().freeText(second);
  p.shell.tearDown();
  EXPECT_TRUE(p.fake.logged("FreeLibrary(0x401)"));
  EXPECT_TRUE(p.shell.externalCommands().entries().empty());
}

TEST_F(Identity, ANameWithAColonIsLoadedAsItIs) {
  // The table holds one fixed entry; bind a path-named entry through the same rule.
  auto& table = p.shell.externalCommands();
  const_cast<std::vector<ExternalCommand>&>(table.entries())[0].libraryFile = "D:\\x\\urlmon.dll";
  p.fake.libraries["D:\\x\\urlmon.dll"] = {"UrlMkSetSessionOption"};
  table.bindExternalCommand(0);
  EXPECT_EQ(libraryCalls(),
            (std::vector<std::string>{"LoadLibraryA(D:\\x\\urlmon.dll)",
                                      "GetProcAddress(0x401,UrlMkSetSessionOption)"}));
}

TEST_F(Identity, AMissingLibraryOrExportGivesTheBindingReport) {
  struct Case {
    const char* name;
    std::map<std::string, std::set<std::string>> libraries;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {"no library anywhere",
       {},
       {"LoadLibraryA(C:\\Zorvik\\urlmon.dll)", "LoadLibraryA(urlmon.dll)"}},
      {"library without the export",
       {{"urlmon.dll", {"Other"}}},
       {"LoadLibraryA(C:\\Zorvik\\urlmon.dll)", "LoadLibraryA(urlmon.dll)",
        "GetProcAddress(0x401,UrlMkSetSessionOption)", "FreeLibrary(0x401)"}},
  };
  const std::string expected =
      std::string(texts::FatalHeader) + "\r\n\r\n" + texts::FatalMessageLabel +
      formatText(texts::BindFailedFormat, {"urlmon.dll", "UrlMkSetSessionOption"}) + "\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program q;
    q.fake.libraries = c.libraries;
    q.shell.prepareProcess();
    q.fake.clearLog();
    const char* text = texts::MobileUserAgent;
    EXPECT_EQ(q.exitCodeOf([&] {
      setSessionUserAgent(q.shell.textMemory(), q.shell.externalCommands(), text);
    }),
              0xFFFFFFFFu);
    EXPECT_EQ(only(q.fake.log, {"LoadLibraryA", "GetProcAddress", "FreeLibrary", "Call"}), c.calls);
    ASSERT_EQ(q.fake.messageBoxTexts.size(), 1u);
    EXPECT_EQ(q.fake.messageBoxTexts[0], expected);
  }
}

TEST_F(Identity, AnUnbalancedStackEndsWithErrorSix) {
  p.fake.stackBalanced = false;
  const char* text = texts::MobileUserAgent;
  EXPECT_EQ(p.exitCodeOf([&] {
    setSessionUserAgent(p.shell.textMemory(), p.shell.externalCommands(), text);
  }),
            0xFFFFFFFFu);
  ASSERT_EQ(p.fake.messageBoxTexts.size(), 1u);
  EXPECT_EQ(p.fake.messageBoxTexts[0], buildFatalReport(texts::StackError, 6));
  EXPECT_TRUE(p.fake.logged("FreeLibrary(0x401)"));  // tear-down still releases the module
}

TEST_F(Identity, WhatIsInstalledForEachKindOfText) {
  struct Case {
    const char* name;
    const char* initial;
    bool heapInitial;
    std::string installed;
    bool variableIsFallbackConstant;
  };
  const std::vector<Case> cases = {
      {"null", nullptr, false, texts::FallbackUserAgent, true},
      {"empty constant", texts::Empty, false, texts::FallbackUserAgent, true},
      {"empty heap text", "", true, texts::FallbackUserAgent, true},
      {"mobile constant", texts::MobileUserAgent, false, texts::MobileUserAgent, false},
      {"heap text kept as is", " padded; UA ", true, " padded; UA ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program q;
    q.shell.prepareProcess();
    const char* variable = c.initial;
    if (c.heapInitial) {
      char* block = q.shell.textMemory().allocText(std::strlen(c.initial) + 1);
      std::strcpy(block, c.initial);
      variable = block;
    }
    q.fake.clearLog();
    setSessionUserAgent(q.shell.textMemory(), q.shell.externalCommands(), variable);
    ASSERT_EQ(q.fake.userAgentsInstalled.size(), 1u);
    EXPECT_EQ(q.fake.userAgentsInstalled[0], c.installed);
    EXPECT_EQ(q.fake.logged("Call(0x501,0x10000001," + std::to_string(c.installed.size()) + ",0)"),
              true);
    EXPECT_EQ(variable == texts::FallbackUserAgent, c.variableIsFallbackConstant);
    EXPECT_EQ(std::string(variable), c.installed);
    // The old heap text was released; a new copy (if any) is the only block left.
    EXPECT_EQ(only(q.fake.log, {"HeapFree"}).size(), c.heapInitial ? 1u : 0u);
    q.shell.textMemory().freeText(variable);
    EXPECT_TRUE(q.fake.heapBlocks.empty());
  }
}

}  // namespace
}  // namespace zorvik::test
