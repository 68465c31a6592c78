#pragma once
// Multibyte text as UTF-16, for the W-calls and the COM strings of the Win32 adapter.
#include <windows.h>

#include <string>
#include <string_view>

namespace zorvik::win32 {

// `bytes` read in `codePage`, all of them (a zero byte included); empty when they do not convert.
std::wstring toUtf16(UINT codePage, std::string_view bytes);

}  // namespace zorvik::win32
