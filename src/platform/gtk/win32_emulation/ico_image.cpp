/*
 * Turns ICO bytes into GdkPixbufs: pixbufFromIcoFile picks an image from the directory, and
 * pixbufFromIconImage decodes it to RGBA, wraps it in a pixbuf and scales it when asked.
 */
#include "platform/gtk/win32_emulation/ico_image.h"

#include "platform/gtk/win32_emulation/icon_pixels.h"
#include "platform/ico_directory.h"

namespace zorvik::gtk {
namespace {

// Frees the pixel copy a pixbuf made by pixbufFromIconImage owns.
void freePixels(guchar* pixels, gpointer) { g_free(pixels); }

}  // namespace

GdkPixbuf* pixbufFromIconImage(const std::uint8_t* bits, std::size_t size, int width, int height) {
  const std::optional<IconPixels> decoded = decodeIconPixels(bits, size);
  if (!decoded.has_value()) return nullptr;
  const int imageWidth = decoded->width;
  const int imageHeight = decoded->height;
  // The decoded vector dies with this function, so the pixbuf gets its own copy, released by
  // freePixels; the stride is width × 4 because the rows have no padding.
  auto* pixels = static_cast<guchar*>(g_memdup2(decoded->rgba.data(), decoded->rgba.size()));
  GdkPixbuf* image = gdk_pixbuf_new_from_data(pixels, GDK_COLORSPACE_RGB, TRUE, 8, imageWidth,
                                              imageHeight, imageWidth * 4, freePixels, nullptr);
  // Zero or a negative size means the image's own dimension.
  const int targetWidth = width > 0 ? width : imageWidth;
  const int targetHeight = height > 0 ? height : imageHeight;
  if (targetWidth == imageWidth && targetHeight == imageHeight) return image;
  GdkPixbuf* scaled =
      gdk_pixbuf_scale_simple(image, targetWidth, targetHeight, GDK_INTERP_BILINEAR);
  // The scaled pixbuf is a new object, so the unscaled one is dropped here.
  g_object_unref(image);
  return scaled;
}

GdkPixbuf* pixbufFromIcoFile(const std::uint8_t* bytes, std::size_t size, int wantedSize) {
  const std::optional<IcoImage> image = findIcoImage(bytes, size, wantedSize);
  // An application icon resource is an icon; a cursor file is not one.
  if (!image.has_value() || image->kind != IcoKind::Icon) return nullptr;
  return pixbufFromIconImage(image->bits, image->size, wantedSize, wantedSize);
}

}  // namespace zorvik::gtk
