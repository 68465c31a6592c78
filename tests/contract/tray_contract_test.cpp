// The notification area: an icon is added once, then modified or deleted; modifying or deleting
// an icon that is not there fails. The tray icon's clean-up deletes its icon from the window's
// WM_DESTROY.
#include <cstring>

#include "platform/win_values.h"
#include "port_contract.h"

namespace zorvik::contract {
namespace {

constexpr std::uint32_t Callback = win::WmApp + 5;

NotifyIconRecord iconRecord(WindowHandle window, std::uint32_t id, const char* tip) {
  NotifyIconRecord record;
  record.window = window;
  record.id = id;
  record.flags = win::NifMessage | win::NifTip;
  record.callbackMessage = Callback;
  std::strncpy(record.tip.data(), tip, record.tip.size() - 1);
  return record;
}

TEST_P(PortContract, ModifyAndDeleteSucceedOnlyForAnIconThatIsThere) {
  RecordingProcedure& proc = procedure({});
  const WindowHandle window = create(proc);
  ASSERT_NE(window, 0u);
  const struct {
    const char* what;
    std::uint32_t operation;
    std::uint32_t id;
    bool succeeds;
  } steps[] = {
      {"modify before the add", win::NimModify, 1, false},
      {"delete before the add", win::NimDelete, 1, false},
      {"add", win::NimAdd, 1, true},
      {"modify", win::NimModify, 1, true},
      {"modify another id of the window", win::NimModify, 2, false},
      {"delete another id of the window", win::NimDelete, 2, false},
      {"delete", win::NimDelete, 1, true},
      {"delete again", win::NimDelete, 1, false},
      {"modify after the delete", win::NimModify, 1, false},
      {"add after the delete", win::NimAdd, 1, true},
      {"delete the new one", win::NimDelete, 1, true},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(tray().shellNotifyIcon(step.operation, iconRecord(window, step.id, step.what)),
              step.succeeds)
        << step.what;
  }
}

TEST_P(PortContract, AnIconCanBeDeletedFromItsWindowsDestroy) {
  RecordingProcedure& proc = procedure({win::WmDestroy});
  const WindowHandle window = create(proc);
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(tray().shellNotifyIcon(win::NimAdd, iconRecord(window, 1, "tip")));
  std::optional<bool> deleted;
  proc.onMessage = [&](const Message& message) {
    if (message.message == win::WmDestroy) {
      deleted = tray().shellNotifyIcon(win::NimDelete, iconRecord(window, 1, ""));
    }
  };
  ASSERT_TRUE(windows().destroyWindow(window));
  ASSERT_TRUE(deleted.has_value()) << "WM_DESTROY did not arrive";
  EXPECT_TRUE(*deleted);
  EXPECT_FALSE(tray().shellNotifyIcon(win::NimModify, iconRecord(window, 1, "tip")))
      << "the icon is gone with its window";
}

}  // namespace
}  // namespace zorvik::contract
