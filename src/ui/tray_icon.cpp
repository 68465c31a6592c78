/*
 * Installs, replaces and removes the window's tray icon, built from the bytes of an .ico file, and
 * maps the tray's mouse messages to tray events. TrayIcon keeps the icon handle it installed and
 * the record it last gave the shell. A later call uses them to choose between add, modify and
 * delete, and restoreAfterShellRestart adds the same icon again.
 */
#include "ui/tray_icon.h"

#include "platform/ico_directory.h"
#include "platform/win_values.h"
#include "ui/window_definition.h"

namespace zorvik {

namespace {

constexpr std::size_t TipBytes = 62;

}  // namespace

// Returns 0 when the file holds no fitting image or no icon can be made from it. The second,
// simpler call is tried only for images that are not 16 bits per pixel.
IconHandle iconFromIcoBytes(TrayPort& tray, const std::uint8_t* bytes, std::size_t size,
                            std::int32_t preferredWidth) {
  // A cursor file's images are taken as icons too.
  const std::optional<IcoImage> image = findIcoImage(bytes, size, preferredWidth);
  if (!image.has_value()) return 0;
  IconHandle icon =
      tray.createIconFromResourceEx(image->bits, image->size, true, win::IconResourceVersion,
                                    image->width, image->height, win::LrDefaultColor);
  if (icon == 0 && image->bitCount != 16) {
    icon = tray.createIconFromResource(image->bits, image->size, true, win::IconResourceVersion);
  }
  return icon;
}

// Button-up messages count as clicks, and any other message gives None.
TrayEvent trayEventType(std::intptr_t mouseMessage) {
  switch (mouseMessage) {
    case win::WmLButtonUp:
      return TrayEvent::LeftClick;
    case win::WmLButtonDblClk:
      return TrayEvent::LeftDoubleClick;
    case win::WmRButtonUp:
    case win::WmContextMenu:
      return TrayEvent::RightClick;
    default:
      return TrayEvent::None;
  }
}

void TrayIcon::setTrayIcon(WindowHandle window, const std::uint8_t* bytes, std::size_t size,
                           const char* tip) {
  IconHandle next = 0;
  // The 16-pixel image is preferred and the 32-pixel one is the fallback. No bytes, or bytes that
  // give no icon, leave next at 0, which removes the icon.
  if (bytes != nullptr && size >= 1) {
    next = iconFromIcoBytes(tray_, bytes, size, 16);
    if (next == 0) next = iconFromIcoBytes(tray_, bytes, size, 32);
  }

  NotifyIconRecord record;
  record.window = window;
  record.id = TrayIconId;
  // At most the first 62 bytes of the tip; the last two bytes of the field stay zero.
  for (std::size_t i = 0; tip != nullptr && i < TipBytes && tip[i] != '\0'; ++i) {
    record.tip[i] = tip[i];
  }
  // Without an icon the record has no flags, but its window and id still name the icon for
  // NimDelete.
  if (next != 0) {
    record.flags = win::NifMessage | win::NifIcon | win::NifTip;
    record.callbackMessage = TrayCallbackMessage;
    record.icon = next;
  }

  // With an old icon the shell is told to modify or delete; with none, an icon is added only if
  // there is a new one. The old handle is destroyed only after the shell has been told, since
  // until then it is still shown.
  if (image_ != 0) {
    tray_.shellNotifyIcon(next != 0 ? win::NimModify : win::NimDelete, record);
    tray_.destroyIcon(image_);
  } else if (next != 0) {
    tray_.shellNotifyIcon(win::NimAdd, record);
  }
  image_ = next;
  // The record is kept even after a delete, but restoreAfterShellRestart uses it only while an
  // icon is set.
  installed_ = record;
}

void TrayIcon::restoreAfterShellRestart() {
  if (image_ != 0) tray_.shellNotifyIcon(win::NimAdd, installed_);
}

}  // namespace zorvik
