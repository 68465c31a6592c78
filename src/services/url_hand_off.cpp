/*
 * Opens a URL with the shell's open verb in a normal window, owned by the top-level window found
 * under a fixed title.
 */
#include "services/url_hand_off.h"

#include "platform/win_values.h"
#include "services/texts.h"

namespace zorvik {

void openUrl(HandOffPort& handOff, const char* url) {
  const WindowHandle owner = handOff.findTopLevelWindow(texts::IeWindowTitle);
  handOff.shellExecute(owner, texts::OpenVerb, url, win::SwShowNormal);
}

}  // namespace zorvik
