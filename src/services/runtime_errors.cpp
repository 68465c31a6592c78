/*
 * Maps run-time error numbers to their texts and ends the program through the fatal report with
 * both.
 */
#include "services/runtime_errors.h"

#include "services/texts.h"

namespace zorvik {

const char* runtimeErrorText(int number) {
  return number == StackErrorNumber ? texts::StackError : nullptr;
}

void raiseRuntimeError(FatalReport& fatal, int number) {
  fatal.reportFatalError(runtimeErrorText(number), number);
}

}  // namespace zorvik
