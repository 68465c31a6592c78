/*
 * Converts device-pixel values read from X into application pixels by dividing by the GDK scale
 * factor; displayScale supplies that factor, and each helper treats a scale below 1 as 1.
 */
#include "platform/gtk/win32_emulation/display_scale.h"

#include <gdk/gdk.h>

#include <algorithm>

namespace zorvik::gtk {
namespace {

int atLeastOne(int scale) { return std::max(scale, 1); }

// The nearest whole number of application pixels to a device length, halves up.
int nearestApplicationLength(int device, int scale) { return (device * 2 + scale) / (scale * 2); }

}  // namespace

int applicationPixels(int device, int scale) { return device / atLeastOne(scale); }

Point applicationPoint(const Point& device, int scale) {
  return Point{applicationPixels(device.x, scale), applicationPixels(device.y, scale)};
}

FrameExtents applicationFrame(const FrameExtents& device, int scale) {
  // Clamped first because nearestApplicationLength divides by twice the scale.
  scale = atLeastOne(scale);
  FrameExtents frame;
  frame.left = applicationPixels(device.left, scale);
  frame.top = applicationPixels(device.top, scale);
  // With scale 2 and a device frame of left 3 and right 4, left becomes 1 and the pair's 7 rounds
  // to 4, so right is 3.
  frame.right =
      std::max(nearestApplicationLength(device.left + device.right, scale) - frame.left, 0);
  frame.bottom =
      std::max(nearestApplicationLength(device.top + device.bottom, scale) - frame.top, 0);
  return frame;
}

int displayScale() {
  GdkScreen* screen = gdk_screen_get_default();
  if (screen == nullptr) return 1;
  return atLeastOne(gdk_window_get_scale_factor(gdk_screen_get_root_window(screen)));
}

}  // namespace zorvik::gtk
