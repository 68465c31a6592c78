#include "platform/gtk/desktop/hand_off_adapter.h"

#include "platform/gtk/desktop/default_browser.h"
#include "platform/gtk/system/cp936_converter.h"

namespace zorvik::gtk {

WindowHandle HandOffAdapter::findTopLevelWindow(const std::string& /*title*/) { return 0; }

void HandOffAdapter::shellExecute(WindowHandle /*owner*/, const std::string& verb,
                                  const std::string& file, std::int32_t /*show*/) {
  if (verb != "open") return;
  openInDefaultBrowser(utf8FromCp936(file).c_str());
}

}  // namespace zorvik::gtk
