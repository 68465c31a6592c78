/*
 * Maps a GDK key value to a Windows virtual-key code. Ranges handle letters, digits, function keys
 * and keypad digits first, then a switch handles single keys, and anything else gives 0.
 */
#include "platform/gtk/win32_emulation/key_map.h"

#include <gdk/gdkkeysyms.h>

#include "platform/win_values.h"

namespace zorvik::gtk {

std::uint32_t virtualKeyOf(unsigned int keyval) {
  // Letters and digits carry their upper-case ASCII code, whatever the Shift state.
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return keyval - GDK_KEY_a + 'A';
  // Both cases give one code: GDK_KEY_q and GDK_KEY_Q both become 'Q'.
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return keyval - GDK_KEY_A + 'A';
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return keyval - GDK_KEY_0 + '0';
  // GDK_KEY_F5 lies four past F1, so it gives VkF1 + 4; F13 and beyond give 0.
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) return keyval - GDK_KEY_F1 + win::VkF1;
  // Only keypad digit values match; a keypad key reporting any other value gives 0 unless the
  // switch lists it.
  if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9)
    return keyval - GDK_KEY_KP_0 + win::VkNumpad0;
  switch (keyval) {
    case GDK_KEY_BackSpace:
      return win::VkBack;
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:  // Shift+Tab
      return win::VkTab;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
      return win::VkReturn;
    // Left and right modifiers collapse to one code each.
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R:
      return win::VkShift;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R:
      return win::VkControl;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
      return win::VkMenu;
    case GDK_KEY_Pause:
      return win::VkPause;
    case GDK_KEY_Escape:
      return win::VkEscape;
    case GDK_KEY_space:
      return win::VkSpace;
    case GDK_KEY_Page_Up:
      return win::VkPrior;
    case GDK_KEY_Page_Down:
      return win::VkNext;
    case GDK_KEY_End:
      return win::VkEnd;
    case GDK_KEY_Home:
      return win::VkHome;
    case GDK_KEY_Left:
      return win::VkLeft;
    case GDK_KEY_Up:
      return win::VkUp;
    case GDK_KEY_Right:
      return win::VkRight;
    case GDK_KEY_Down:
      return win::VkDown;
    case GDK_KEY_Insert:
      return win::VkInsert;
    case GDK_KEY_Delete:
      return win::VkDelete;
    default:
      return 0;
  }
}

}  // namespace zorvik::gtk
