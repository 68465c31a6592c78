#pragma once
// Installing the process-wide user agent of the browser component.

namespace zorvik {

class ExternalCommandTable;
class TextMemory;

// Installs the text held by `variable` as the user agent of every later request of the process
// (the fallback text when it holds none or the empty text), through the URL layer's library
// function in `commands`. On return the variable holds the installed text, which the caller owns
// and releases with `memory`'s freeText.
void setSessionUserAgent(TextMemory& memory, ExternalCommandTable& commands, const char*& variable);

}  // namespace zorvik
