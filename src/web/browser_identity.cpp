#include "web/browser_identity.h"

#include <cstring>

#include "platform/win_values.h"
#include "services/external_command_table.h"
#include "services/text_memory.h"
#include "services/texts.h"

namespace zorvik {

void setSessionUserAgent(TextMemory& memory, ExternalCommandTable& commands,
                         const char*& variable) {
  const bool empty = variable == nullptr || variable[0] == '\0';
  const char* installed = texts::FallbackUserAgent;
  if (!empty) {
    const std::size_t size = std::strlen(variable) + 1;
    char* copy = memory.allocText(size);
    std::memcpy(copy, variable, size);
    installed = copy;
  }
  memory.freeText(variable);
  variable = installed;

  const std::size_t length = std::strlen(variable);
  commands.callExternalCommand(
      UrlMkSetSessionOptionCommand,
      {win::UrlmonOptionUserAgent, reinterpret_cast<std::uintptr_t>(variable), length, 0});
}

}  // namespace zorvik
