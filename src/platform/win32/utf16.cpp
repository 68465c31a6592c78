/*
 * Converts code-page bytes to UTF-16 in two passes of MultiByteToWideChar: the first for the
 * length, the second into a buffer of exactly that size.
 */
#include "platform/win32/utf16.h"

namespace zorvik::win32 {

std::wstring toUtf16(UINT codePage, std::string_view bytes) {
  if (bytes.empty()) return {};
  const int length = static_cast<int>(bytes.size());
  const int needed = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
  if (needed <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), length, wide.data(), needed);
  return wide;
}

}  // namespace zorvik::win32
