#pragma once
// HandOffPort on Linux: http:, https: and mailto: URLs go to the user's default handler through
// GIO (default_browser.h). There is no "Microsoft Internet Explorer" window to find here.
#include "platform/hand_off_port.h"

namespace zorvik::gtk {

class HandOffAdapter final : public HandOffPort {
 public:
  WindowHandle findTopLevelWindow(const std::string& title) override;
  void shellExecute(WindowHandle owner, const std::string& verb, const std::string& file,
                    std::int32_t show) override;
};

}  // namespace zorvik::gtk
