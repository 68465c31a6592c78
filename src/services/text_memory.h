#pragma once
// Text memory: the blocks that hold texts handed between the program and the platform. A text is
// either constant data (never freed) or a block of the process heap that its holder frees.
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/process_port.h"
#include "services/fatal_report.h"
#include "services/texts.h"

namespace zorvik {

class TextMemory {
 public:
  TextMemory(ProcessPort& process, FatalReport& fatal) : process_(process), fatal_(fatal) {}

  // The address ranges of constant data, which freeText leaves alone.
  void setConstantRanges(std::vector<ConstantRange> ranges) { constantRanges_ = std::move(ranges); }
  const std::vector<ConstantRange>& constantRanges() const { return constantRanges_; }

  // A heap block of `size` bytes, owned by the caller until freeText. A failed allocation ends
  // the program through the fatal report.
  char* allocText(std::size_t size);
  // Frees a block from allocText; null and constant data are left alone.
  void freeText(const void* pointer);

 private:
  ProcessPort& process_;
  FatalReport& fatal_;
  std::vector<ConstantRange> constantRanges_;
};

}  // namespace zorvik
