/*
 * Allocates text blocks from the process heap, and frees them back to it. Pointers into the
 * registered constant ranges, and null, are never handed to the heap.
 */
#include "services/text_memory.h"

#include <cstdint>
#include <string>

#include "services/text_format.h"

namespace zorvik {

char* TextMemory::allocText(std::size_t size) {
  void* block = process_.heapAlloc(size);
  if (block == nullptr) {
    const std::string message = formatText(texts::AllocFailedFormat, {std::to_string(size)});
    fatal_.reportFatalError(message.c_str(), 0);
  }
  return static_cast<char*>(block);
}

void TextMemory::freeText(const void* pointer) {
  if (pointer == nullptr) return;
  const auto address = reinterpret_cast<std::uintptr_t>(pointer);
  // Ranges are half-open, so an address equal to a range's end is not constant data and goes to
  // the heap.
  for (const ConstantRange& range : constantRanges_) {
    if (reinterpret_cast<std::uintptr_t>(range.begin) <= address &&
        address < reinterpret_cast<std::uintptr_t>(range.end)) {
      return;
    }
  }
  // The cast only serves the heap call, which takes a mutable pointer.
  process_.heapFree(const_cast<void*>(pointer));
}

}  // namespace zorvik
