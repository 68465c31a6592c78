#pragma once
// Handing a URL over to the system's default handler for it (the user's browser).
#include "platform/hand_off_port.h"

namespace zorvik {

// Hands `url` to the system's default handler for it.
void openUrl(HandOffPort& handOff, const char* url);

}  // namespace zorvik
