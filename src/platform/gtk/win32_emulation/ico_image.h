#pragma once
// What this emulates of Windows' icon decoding (CreateIconFromResourceEx, LoadImage):
// [x] ICO directories and images of 24 and 32 bits per pixel with their AND mask, scaled to the
//     size asked for; every read bounds-checked
// [ ] 1, 4 and 8 bits per pixel (palettes), PNG-compressed images, animated cursors
// Icon images from ICO bytes, as GdkPixbufs. Only what the program's icons use is read: images of
// 24 or 32 bits per pixel with their AND mask, decoded by icon_pixels.h. Every read is
// bounds-checked; anything else gives null.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstddef>
#include <cstdint>

namespace zorvik::gtk {

// One image of an ICO file (BITMAPINFOHEADER, colour rows bottom-up, AND mask) scaled to
// width×height; 0 for either means the image's own size. The caller owns the returned reference.
GdkPixbuf* pixbufFromIconImage(const std::uint8_t* bits, std::size_t size, int width, int height);

// The image a whole ICO file (directory and images) lists for wantedSize (chosen by the shared
// reader, platform/ico_directory.h) at wantedSize×wantedSize; null for a cursor file. The caller
// owns the result.
GdkPixbuf* pixbufFromIcoFile(const std::uint8_t* bytes, std::size_t size, int wantedSize);

}  // namespace zorvik::gtk
