#pragma once
// The one converter between code page 936 and UTF-8 for everything the GTK adapters pass between
// the program and the desktop: captions, titles, tips, menu rows, message boxes, addresses and
// paths. The program's texts are code page 936 bytes; GTK, GIO, D-Bus and WebKit want UTF-8.
// Conversion happens here, at the edge of the GTK adapters.
#include <string>

namespace zorvik::gtk {

// UTF-8 for code page 936 bytes. Bytes that do not convert become U+FFFD instead of failing.
std::string utf8FromCp936(const std::string& text);
// Code page 936 bytes for UTF-8; false (and `out` untouched) when a character has no CP936 form.
bool cp936FromUtf8(const std::string& text, std::string& out);
// Code page 936 bytes for UTF-8 where a lossy form beats none (addresses handed to the program's
// handlers): '?' for each character without a CP936 form; `text` unchanged if it is no UTF-8.
std::string cp936FromUtf8OrMarks(const std::string& text);

}  // namespace zorvik::gtk
