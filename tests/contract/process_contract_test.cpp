// The fatal report's box: a window of its own (the report passes no owner) with the caption
// given, the error symbol when asked for and one button, and the call returns only once a person
// has dismissed it.
#include <optional>

#include "platform/win_values.h"
#include "port_contract.h"

namespace zorvik::contract {
namespace {

TEST_P(PortContract, TheFatalBoxHasNoOwnerItsCaptionTheAskedSymbolAndOneButton) {
  const struct {
    const char* what;
    std::uint32_t flags;
    bool errorIcon;
  } cases[] = {
      {"MB_OK | MB_ICONERROR, as the fatal report asks", win::MbOk | win::MbIconError, true},
      {"MB_OK alone", win::MbOk, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<ShownBox> shown;
    ports().dismissNextMessageBox([&](const ShownBox& box) { shown = box; });
    process().messageBox(0, "contract text", "contract box", c.flags);
    ASSERT_TRUE(shown.has_value()) << "the call returned before the box was up";
    EXPECT_EQ(shown->title, "contract box");
    EXPECT_EQ(shown->owner, 0u);
    EXPECT_EQ(shown->errorIcon, c.errorIcon);
    EXPECT_EQ(shown->buttons, 1);
  }
}

}  // namespace
}  // namespace zorvik::contract
