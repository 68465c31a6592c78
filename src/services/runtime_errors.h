#pragma once
// The run-time error table: numbered errors whose text the fatal report shows with the number.
#include "services/fatal_report.h"

namespace zorvik {

inline constexpr int StackErrorNumber = 6;

// The text of error `number`, or null for a number without a text.
const char* runtimeErrorText(int number);

// Ends the program through the fatal report with error `number` and its text.
[[noreturn]] void raiseRuntimeError(FatalReport& fatal, int number);

}  // namespace zorvik
