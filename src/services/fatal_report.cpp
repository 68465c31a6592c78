/*
 * Builds the fatal report text: the header, then optional code and message lines, each ended by CR
 * LF.
 */
#include "services/fatal_report.h"

#include "services/texts.h"

namespace zorvik {

namespace {
constexpr const char* LineBreak = "\r\n";
}

std::string buildFatalReport(const char* message, std::int32_t code) {
  std::string text = texts::FatalHeader;
  text += LineBreak;
  text += LineBreak;
  // Code 0 leaves out the code line and its blank line.
  if (code != 0) {
    text += texts::FatalCodeLabel;
    text += std::to_string(code);
    text += LineBreak;
    text += LineBreak;
  }
  // A null or empty message leaves out the message line.
  if (message != nullptr && message[0] != '\0') {
    text += texts::FatalMessageLabel;
    text += message;
    text += LineBreak;
  }
  return text;
}

}  // namespace zorvik
