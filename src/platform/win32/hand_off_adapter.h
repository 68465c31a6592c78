#pragma once
// HandOffPort on Win32: FindWindowExA and ShellExecuteA passed through.
#include "platform/hand_off_port.h"

namespace zorvik::win32 {

class HandOffAdapter final : public HandOffPort {
 public:
  WindowHandle findTopLevelWindow(const std::string& title) override;
  void shellExecute(WindowHandle owner, const std::string& verb, const std::string& file,
                    std::int32_t show) override;
};

}  // namespace zorvik::win32
