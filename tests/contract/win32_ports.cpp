// The contract cases on the Win32 adapters: Windows itself (here run under Wine), the reference
// the other implementations follow.
#include "platform/win32/menu_adapter.h"
#include "platform/win32/message_loop_adapter.h"
#include "platform/win32/text_api.h"
#include "platform/win32/tray_adapter.h"
#include "platform/win32/window_adapter.h"
#include "port_contract.h"

namespace zorvik::contract {
namespace {

// Wired as the composition root wires them. Windows, classes and the queue belong to the thread,
// not to these objects: the fixture destroys its windows and empties the queue after each case.
class Win32Ports final : public PortSet {
 public:
  WindowPort& window() override { return window_; }
  MessageLoopPort& loop() override { return loop_; }
  TrayPort& tray() override { return tray_; }
  MenuPort& menu() override { return menu_; }

 private:
  const win32::TextApi text_ = win32::textApiForThisDesktop();
  win32::WindowAdapter window_{text_};
  win32::MenuAdapter menu_{text_};
  win32::MessageLoopAdapter loop_{text_};
  win32::TrayAdapter tray_{text_};
};

INSTANTIATE_TEST_SUITE_P(Win32, PortContract,
                         testing::Values(PortSetFactory{
                             "Win32", [] { return std::make_unique<Win32Ports>(); }}),
                         factoryName);

}  // namespace
}  // namespace zorvik::contract
