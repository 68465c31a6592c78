#pragma once
// The fatal report: the one way the program ends on an error it cannot go on from. Components that
// may hit such an error get a FatalReport& and never learn who ends the process.
#include <cstdint>
#include <cstdlib>
#include <string>

namespace zorvik {

class FatalReport {
 public:
  // Shows the report of `message` and `code` to the user and ends the process; never returns.
  [[noreturn]] void reportFatalError(const char* message, std::int32_t code) {
    endWithReport(message, code);
    std::abort();  // endWithReport does not return; this only tells the compiler so
  }

 protected:
  ~FatalReport() = default;

 private:
  // The owner of the process: shows the report, then ends the process.
  virtual void endWithReport(const char* message, std::int32_t code) = 0;
};

// "运行时出错!" CR LF CR LF, then the code line (only for a code other than 0) and the message
// line (only for a non-empty message), each in the fixed layout of the report.
std::string buildFatalReport(const char* message, std::int32_t code);

}  // namespace zorvik
