// Handing a URL to the default browser: "open" gives the browser exactly the address; the owner
// the hand-off looks for by title is 0 when no window has that title. The browser is the run's
// stand-in (the private desktop's fake default browser, Wine's browser setting in the test
// prefix), never a real one.
#include <string>
#include <vector>

#include "platform/win_values.h"
#include "port_contract.h"

namespace zorvik::contract {
namespace {

TEST_P(PortContract, OpenHandsTheAddressToTheDefaultBrowser) {
  const std::optional<std::vector<std::string>> before = ports().defaultBrowserLog();
  if (!before) GTEST_SKIP() << "no stand-in default browser in this run (a real one would open)";
  const std::string address =
      "http://127.0.0.1:9/zorvik-contract-" + std::to_string(before->size());
  handOff().shellExecute(0, "open", address, win::SwShowNormal);
  std::vector<std::string> handed;
  // The browser is a process of its own: it gets the address a moment later.
  pumpUntil(
      [&] {
        handed = ports().defaultBrowserLog().value_or(std::vector<std::string>{});
        return handed.size() > before->size();
      },
      30);
  ASSERT_EQ(handed.size(), before->size() + 1);
  EXPECT_EQ(handed.back(), address);
}

TEST_P(PortContract, NoWindowIsFoundForATitleNoWindowHas) {
  EXPECT_EQ(handOff().findTopLevelWindow("Zorvik contract: no window has this title"), 0u);
}

}  // namespace
}  // namespace zorvik::contract
