// The GTK adapter's pieces that need no display: icon images from ICO bytes (which must survive
// any bytes), the path conversions between Linux paths and the ANSI paths the logic cuts, the
// code page conversions at the adapter's edge, the key map, the items of a tray menu exported
// over dbusmenu, the conversion between X's device pixels and GTK's application pixels, the
// sizes of a tray item's images, which addresses may reach the desktop's handlers, and how presses
// in the web view are spent.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <libdbusmenu-glib/client.h>
#include <libdbusmenu-glib/menuitem.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/desktop/hand_off_schemes.h"
#include "platform/gtk/desktop/tray/dbus_menu.h"
#include "platform/gtk/desktop/tray/status_notifier_item.h"
#include "platform/gtk/desktop/web/user_gestures.h"
#include "platform/gtk/system/cp936_converter.h"
#include "platform/gtk/system/process_adapter.h"
#include "platform/gtk/win32_emulation/display_scale.h"
#include "platform/gtk/win32_emulation/ico_image.h"
#include "platform/gtk/win32_emulation/key_map.h"
#include "platform/win_values.h"

namespace zorvik::gtk {
namespace {

void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// One ICO image: BITMAPINFOHEADER, colour rows bottom-up, AND mask. Pixel (x, y) counted from
// the top has colour (r = 10 * x, g = 10 * y, b = 7); the mask makes the top-left pixel clear.
std::vector<std::uint8_t> iconImage(int width, int height, int bitCount) {
  const std::size_t stride = (width * bitCount + 31) / 32 * 4;
  const std::size_t maskStride = (width + 31) / 32 * 4;
  std::vector<std::uint8_t> bytes(40 + stride * height + maskStride * height, 0);
  put32(bytes, 0, 40);
  put32(bytes, 4, static_cast<std::uint32_t>(width));
  put32(bytes, 8, static_cast<std::uint32_t>(height * 2));
  bytes[12] = 1;
  bytes[14] = static_cast<std::uint8_t>(bitCount);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = bytes.data() + 40 + (height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = row + x * (bitCount / 8);
      p[0] = 7;
      p[1] = static_cast<std::uint8_t>(10 * y);
      p[2] = static_cast<std::uint8_t>(10 * x);
      if (bitCount == 32) p[3] = 200;
    }
  }
  bytes[40 + stride * height + (height - 1) * maskStride] = 0x80;  // top row, first pixel
  return bytes;
}

struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

Rgba pixelOf(GdkPixbuf* image, int x, int y) {
  const guchar* p = gdk_pixbuf_read_pixels(image) + y * gdk_pixbuf_get_rowstride(image) +
                    x * gdk_pixbuf_get_n_channels(image);
  return {p[0], p[1], p[2], p[3]};
}

TEST(IconImage, TwentyFourBitImageTakesItsAlphaFromTheMask) {
  const auto bytes = iconImage(3, 2, 24);
  GdkPixbuf* image = pixbufFromIconImage(bytes.data(), bytes.size(), 0, 0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(image), 3);
  EXPECT_EQ(gdk_pixbuf_get_height(image), 2);
  EXPECT_EQ(pixelOf(image, 0, 0), (Rgba{0, 0, 7, 0}));
  EXPECT_EQ(pixelOf(image, 2, 0), (Rgba{20, 0, 7, 255}));
  EXPECT_EQ(pixelOf(image, 1, 1), (Rgba{10, 10, 7, 255}));
  g_object_unref(image);
}

TEST(IconImage, ThirtyTwoBitImageUsesItsOwnAlpha) {
  const auto bytes = iconImage(2, 2, 32);
  GdkPixbuf* image = pixbufFromIconImage(bytes.data(), bytes.size(), 0, 0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(pixelOf(image, 0, 0), (Rgba{0, 0, 7, 200}));
  EXPECT_EQ(pixelOf(image, 1, 1), (Rgba{10, 10, 7, 200}));
  g_object_unref(image);
}

TEST(IconImage, IsScaledToTheRequestedSize) {
  const auto bytes = iconImage(4, 4, 24);
  GdkPixbuf* image = pixbufFromIconImage(bytes.data(), bytes.size(), 16, 8);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(image), 16);
  EXPECT_EQ(gdk_pixbuf_get_height(image), 8);
  g_object_unref(image);
}

TEST(IconImage, MalformedBytesGiveNoImage) {
  const auto good = iconImage(4, 4, 24);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back(
      {"shorter than the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 39)});
  cases.push_back(
      {"colour rows cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 60)});
  cases.push_back({"mask cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 1)});
  auto patched = [&good](std::size_t at, std::uint32_t value) {
    auto bytes = good;
    put32(bytes, at, value);
    return bytes;
  };
  cases.push_back({"header size past the end", patched(0, 0xFFFFFFF0)});
  cases.push_back({"header size too small", patched(0, 12)});
  cases.push_back({"zero width", patched(4, 0)});
  cases.push_back({"negative width", patched(4, 0xFFFFFFFC)});
  cases.push_back({"height of one row pair less than one", patched(8, 1)});
  cases.push_back({"huge width", patched(4, 0x7FFFFFFF)});
  cases.push_back({"compressed", patched(16, 1)});
  auto eightBit = good;
  eightBit[14] = 8;
  cases.push_back({"palette image", eightBit});
  for (const Case& c : cases) {
    GdkPixbuf* image = pixbufFromIconImage(c.bytes.data(), c.bytes.size(), 0, 0);
    EXPECT_EQ(image, nullptr) << c.what;
    if (image != nullptr) g_object_unref(image);
  }
  EXPECT_EQ(pixbufFromIconImage(nullptr, 100, 0, 0), nullptr);
}

TEST(IcoFile, DirectoryOutsideTheFileGivesNoImage) {
  const auto image = iconImage(2, 2, 24);
  std::vector<std::uint8_t> file(22, 0);
  file[2] = 1;
  file[4] = 1;
  put32(file, 6 + 8, static_cast<std::uint32_t>(image.size()));
  put32(file, 6 + 12, 22);
  file.insert(file.end(), image.begin(), image.end());
  GdkPixbuf* whole = pixbufFromIcoFile(file.data(), file.size(), 32);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(whole), 32);
  g_object_unref(whole);

  auto past = file;
  put32(past, 6 + 12, 0xFFFFFFFF);  // offset + size overflows 32 bits
  EXPECT_EQ(pixbufFromIcoFile(past.data(), past.size(), 32), nullptr);
  auto cursor = file;
  cursor[2] = 2;
  EXPECT_EQ(pixbufFromIcoFile(cursor.data(), cursor.size(), 32), nullptr);
  EXPECT_EQ(pixbufFromIcoFile(file.data(), 21, 32), nullptr);
}

TEST(IcoFile, TheImageIsChosenByItsWidthLikeTheTrayIcons) {
  // Entry 0 lists a 4-pixel 24-bit image (its mask clears the top-left pixel), entry 1 a
  // 2-pixel 32-bit one (alpha 200 everywhere): which one was read shows in pixel (0, 0).
  const auto wide = iconImage(4, 4, 24);
  const auto narrow = iconImage(2, 2, 32);
  std::vector<std::uint8_t> file(6 + 2 * 16, 0);
  file[2] = 1;
  file[4] = 2;
  const std::vector<std::uint8_t>* images[] = {&wide, &narrow};
  std::uint32_t offset = static_cast<std::uint32_t>(file.size());
  for (std::size_t i = 0; i < 2; ++i) {
    const std::size_t entry = 6 + 16 * i;
    file[entry] = i == 0 ? 4 : 2;  // width
    file[entry + 2] = 16;          // colour count: at least 16, so the width may match
    put32(file, entry + 8, static_cast<std::uint32_t>(images[i]->size()));
    put32(file, entry + 12, offset);
    offset += static_cast<std::uint32_t>(images[i]->size());
  }
  file.insert(file.end(), wide.begin(), wide.end());
  file.insert(file.end(), narrow.begin(), narrow.end());

  const struct {
    int wanted;
    int alphaAtTopLeft;
  } cases[] = {{4, 0}, {2, 200}, {3, 200} /* no entry of that width: the last one */};
  for (const auto& c : cases) {
    GdkPixbuf* image = pixbufFromIcoFile(file.data(), file.size(), c.wanted);
    ASSERT_NE(image, nullptr) << c.wanted;
    EXPECT_EQ(gdk_pixbuf_get_width(image), c.wanted);
    EXPECT_EQ(pixelOf(image, 0, 0).a, c.alphaAtTopLeft) << c.wanted;
    g_object_unref(image);
  }
}

TEST(Paths, AnsiFormKeepsDoubleByteCharactersWhole) {
  // "誠" is D5 5C in code page 936: its trail byte is the backslash byte.
  const std::string unixPath = "/opt/\xE7\xA8\x8B\xE5\xBA\x8F\xE8\xAA\xA0/zorvik";
  const std::string ansi = windowsStylePath(unixPath);
  EXPECT_EQ(ansi, "\\opt\\\xB3\xCC\xD0\xF2\xD5\x5C\\zorvik");
  EXPECT_EQ(unixStylePath(ansi.substr(0, ansi.rfind('\\'))),
            "/opt/\xE7\xA8\x8B\xE5\xBA\x8F\xE8\xAA\xA0");
}

TEST(Paths, PlainAndUnconvertiblePaths) {
  EXPECT_EQ(windowsStylePath("/usr/bin/zorvik"), "\\usr\\bin\\zorvik");
  EXPECT_EQ(unixStylePath("\\usr\\bin"), "/usr/bin");
  // No CP936 form (an emoji): the bytes stay as they are, separators still turned.
  EXPECT_EQ(windowsStylePath("/tmp/\xF0\x9F\x98\x80/z"), "\\tmp\\\xF0\x9F\x98\x80\\z");
}

TEST(Cp936Converter, ConversionsAtTheEdge) {
  // 中文 in code page 936 and in UTF-8.
  const std::string cp936 = "\xD6\xD0\xCE\xC4";
  const std::string utf8 = "\xE4\xB8\xAD\xE6\x96\x87";
  const std::string emoji = "\xF0\x9F\x98\x80";  // has no CP936 form
  const std::string replacement = "\xEF\xBF\xBD";

  EXPECT_EQ(utf8FromCp936(cp936), utf8);
  // Bytes that are no CP936 text still give valid UTF-8.
  EXPECT_EQ(utf8FromCp936("a\xFF"
                          "b"),
            "a" + replacement + "b");
  EXPECT_EQ(utf8FromCp936("\x81"), replacement);  // a lead byte without its trail byte

  std::string out = "untouched";
  ASSERT_TRUE(cp936FromUtf8(utf8, out));
  EXPECT_EQ(out, cp936);
  out = "untouched";
  EXPECT_FALSE(cp936FromUtf8("a" + emoji, out));
  EXPECT_EQ(out, "untouched");

  EXPECT_EQ(cp936FromUtf8OrMarks(utf8), cp936);
  EXPECT_EQ(cp936FromUtf8OrMarks("a" + emoji + "b"), "a?b");
  EXPECT_EQ(cp936FromUtf8OrMarks("a\xFF"
                                 "b"),
            "a\xFF"
            "b");  // no UTF-8: kept as it is
}

TEST(KeyMap, VirtualKeys) {
  const struct {
    unsigned int keyval;
    std::uint32_t virtualKey;
  } table[] = {
      {GDK_KEY_Escape, 0x1B}, {GDK_KEY_Tab, 0x09},      {GDK_KEY_ISO_Left_Tab, 0x09},
      {GDK_KEY_Return, 0x0D}, {GDK_KEY_KP_Enter, 0x0D}, {GDK_KEY_F1, 0x70},
      {GDK_KEY_F4, 0x73},     {GDK_KEY_F12, 0x7B},      {GDK_KEY_a, 'A'},
      {GDK_KEY_Z, 'Z'},       {GDK_KEY_0, '0'},         {GDK_KEY_9, '9'},
      {GDK_KEY_Left, 0x25},   {GDK_KEY_Up, 0x26},       {GDK_KEY_Right, 0x27},
      {GDK_KEY_Down, 0x28},   {GDK_KEY_Shift_R, 0x10},  {GDK_KEY_Control_L, 0x11},
      {GDK_KEY_Alt_L, 0x12},  {GDK_KEY_eacute, 0},      {GDK_KEY_F13, 0},
  };
  for (const auto& row : table) {
    EXPECT_EQ(virtualKeyOf(row.keyval), row.virtualKey) << std::hex << row.keyval;
  }
}

TEST(DbusMenu, RowsBecomeItemsWithTheirCommandsAsIds) {
  std::string show;
  ASSERT_TRUE(cp936FromUtf8("显示", show));
  std::vector<std::uint32_t> chosen;
  DbusMenu menu("/MenuBar", [&](std::uint32_t command) { chosen.push_back(command); });
  menu.setRows(
      {{win::MfString | win::MfChecked, 20001, "a_b\tCtrl+Shift+F1", {}},
       {win::MfSeparator, 20002, "", {}},
       {win::MfString | win::MfGrayed, 20003, show, {}},
       {win::MfPopup | win::MfGrayed, 20004, "sub", {{win::MfString, 20005, "deep", {}}}}});

  GList* rows = dbusmenu_menuitem_get_children(menu.root());
  ASSERT_EQ(g_list_length(rows), 4u);
  auto* checked = DBUSMENU_MENUITEM(g_list_nth_data(rows, 0));
  auto* separator = DBUSMENU_MENUITEM(g_list_nth_data(rows, 1));
  auto* grayed = DBUSMENU_MENUITEM(g_list_nth_data(rows, 2));
  auto* submenu = DBUSMENU_MENUITEM(g_list_nth_data(rows, 3));
  EXPECT_EQ(dbusmenu_menuitem_get_id(checked), 20001);
  EXPECT_EQ(dbusmenu_menuitem_get_id(separator), 20002);
  EXPECT_EQ(dbusmenu_menuitem_get_id(submenu), 20004);

  // The text before the tab, with its underscore kept literal; the key names as a shortcut.
  EXPECT_STREQ(dbusmenu_menuitem_property_get(checked, DBUSMENU_MENUITEM_PROP_LABEL), "a__b");
  EXPECT_STREQ(dbusmenu_menuitem_property_get(checked, DBUSMENU_MENUITEM_PROP_TOGGLE_TYPE),
               DBUSMENU_MENUITEM_TOGGLE_CHECK);
  EXPECT_EQ(dbusmenu_menuitem_property_get_int(checked, DBUSMENU_MENUITEM_PROP_TOGGLE_STATE),
            DBUSMENU_MENUITEM_TOGGLE_STATE_CHECKED);
  GVariant* shortcut =
      dbusmenu_menuitem_property_get_variant(checked, DBUSMENU_MENUITEM_PROP_SHORTCUT);
  ASSERT_NE(shortcut, nullptr);
  gchar* printed = g_variant_print(shortcut, FALSE);
  EXPECT_STREQ(printed, "[['Control', 'Shift', 'F1']]");
  g_free(printed);

  EXPECT_STREQ(dbusmenu_menuitem_property_get(separator, DBUSMENU_MENUITEM_PROP_TYPE),
               DBUSMENU_CLIENT_TYPES_SEPARATOR);
  EXPECT_EQ(dbusmenu_menuitem_property_get(separator, DBUSMENU_MENUITEM_PROP_LABEL), nullptr);
  EXPECT_STREQ(dbusmenu_menuitem_property_get(grayed, DBUSMENU_MENUITEM_PROP_LABEL), "显示");
  EXPECT_FALSE(dbusmenu_menuitem_property_get_bool(grayed, DBUSMENU_MENUITEM_PROP_ENABLED));
  EXPECT_TRUE(dbusmenu_menuitem_property_get_bool(checked, DBUSMENU_MENUITEM_PROP_ENABLED));
  EXPECT_FALSE(dbusmenu_menuitem_property_get_bool(submenu, DBUSMENU_MENUITEM_PROP_ENABLED));
  EXPECT_STREQ(dbusmenu_menuitem_property_get(submenu, DBUSMENU_MENUITEM_PROP_CHILD_DISPLAY),
               DBUSMENU_MENUITEM_CHILD_DISPLAY_SUBMENU);
  GList* deep = dbusmenu_menuitem_get_children(submenu);
  ASSERT_EQ(g_list_length(deep), 1u);
  auto* deepItem = DBUSMENU_MENUITEM(deep->data);
  EXPECT_EQ(dbusmenu_menuitem_get_id(deepItem), 20005);

  // A host's "clicked" reaches the callback with the row's command; a submenu is no command and
  // a disabled row cannot be chosen.
  GVariant* none = g_variant_ref_sink(g_variant_new_int32(0));
  dbusmenu_menuitem_handle_event(deepItem, DBUSMENU_MENUITEM_EVENT_ACTIVATED, none, 0);
  dbusmenu_menuitem_handle_event(submenu, DBUSMENU_MENUITEM_EVENT_ACTIVATED, none, 0);
  dbusmenu_menuitem_handle_event(grayed, DBUSMENU_MENUITEM_EVENT_ACTIVATED, none, 0);
  EXPECT_EQ(chosen, (std::vector<std::uint32_t>{20005}));

  // New rows replace the old ones; the old items no longer call back.
  g_object_ref(deepItem);
  menu.setRows({{win::MfString, 20001, "only", {}}});
  dbusmenu_menuitem_handle_event(deepItem, DBUSMENU_MENUITEM_EVENT_ACTIVATED, none, 0);
  g_object_unref(deepItem);
  g_variant_unref(none);
  EXPECT_EQ(g_list_length(dbusmenu_menuitem_get_children(menu.root())), 1u);
  EXPECT_EQ(chosen.size(), 1u);
}

TEST(DisplayScale, CoordinatesAreDividedAndTruncatedAsGdkDoes) {
  struct Case {
    int device;
    int scale;
    int application;
  };
  const Case cases[] = {
      {0, 1, 0},        {1280, 1, 1280}, {-47, 1, -47},   {2560, 2, 1280}, {1801, 2, 900},
      {1, 2, 0},        {-3, 2, -1},     {3840, 3, 1280}, {2, 3, 0},       {1801, 3, 600},
      {-1801, 3, -600}, {7, 0, 7},       {7, -2, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(applicationPixels(c.device, c.scale), c.application)
        << c.device << " at scale " << c.scale;
  }
  EXPECT_EQ(applicationPoint(Point{1801, -5}, 2), (Point{900, -2}));
}

TEST(DisplayScale, FrameKeepsTheOuterCornerAndComesNearestTheOuterSize) {
  struct Case {
    FrameExtents device;
    int scale;
    FrameExtents application;  // left, right, top, bottom
  };
  const Case cases[] = {
      {{1, 1, 20, 1}, 1, {1, 1, 20, 1}},  // openbox's frame
      {{0, 0, 0, 0}, 2, {0, 0, 0, 0}},    // no window manager
      {{1, 1, 20, 1}, 2, {0, 1, 10, 1}},  // 2 -> 1, 21 -> 10.5 -> 11 (halves up)
      {{1, 1, 20, 1}, 3, {0, 1, 6, 1}},   // 2 -> 0.67 -> 1, 21 -> 7
      {{2, 2, 40, 2}, 2, {1, 1, 20, 1}},  // a frame drawn at the scale converts exactly
      {{3, 3, 60, 3}, 3, {1, 1, 20, 1}},
      {{5, 0, 7, 0}, 2, {2, 1, 3, 1}},    // odd sides: 2.5 -> 3, 3.5 -> 4
      {{1, 0, 1, 0}, 4, {0, 0, 0, 0}},    // a quarter rounds to nothing
      {{1, 1, 20, 1}, 0, {1, 1, 20, 1}},  // no scale known: as at 1
  };
  for (const Case& c : cases) {
    const FrameExtents got = applicationFrame(c.device, c.scale);
    EXPECT_EQ(got, c.application) << "scale " << c.scale << ": got " << got.left << "," << got.right
                                  << "," << got.top << "," << got.bottom;
    const int scale = std::max(c.scale, 1);
    // The outer size a window asking for w x h then gets, in device pixels, is within half an
    // application pixel of w x h at that scale, for even and odd sizes alike.
    for (const auto& [w, h] : {std::pair{414, 575}, std::pair{101, 99}, std::pair{640, 480}}) {
      const int outerWidth = (w - got.left - got.right) * scale + c.device.left + c.device.right;
      const int outerHeight = (h - got.top - got.bottom) * scale + c.device.top + c.device.bottom;
      EXPECT_LE(2 * std::abs(outerWidth - w * scale), scale) << w << " at scale " << scale;
      EXPECT_LE(2 * std::abs(outerHeight - h * scale), scale) << h << " at scale " << scale;
    }
  }
}

TEST(StatusNotifierItem, PixmapSizesIncludeTheScaledPanelIcon) {
  struct Case {
    int image;
    int scale;
    std::vector<int> sizes;
  };
  const Case cases[] = {
      {64, 1, {16, 32, 64}},      {64, 2, {16, 32, 64}}, {64, 3, {16, 32, 48, 64, 96}},
      {48, 2, {16, 32, 48, 64}},  {64, 0, {16, 32, 64}}, {0, 1, {16, 32}},
      {16, 4, {16, 32, 64, 128}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(iconPixmapSizes(c.image, c.scale), c.sizes) << c.image << " at scale " << c.scale;
  }
}

TEST(HandOffSchemes, OnlyWebAndMailAddressesLeaveTheProgram) {
  struct Case {
    const char* uri;
    bool handedOff;
  };
  const Case cases[] = {
      {"http://m.tamblo.com/", true},
      {"https://m.tamblo.com/a?b=c#d", true},
      {"HTTP://M.TAMBLO.COM/", true},
      {"mailto:someone@example.org?subject=hi", true},
      {"MailTo:someone@example.org", true},
      {"file:///home/user/x.desktop", false},
      {"file:///tmp/run.sh", false},
      {"smb://host/share/x.desktop", false},
      {"sftp://host/x", false},
      {"ftp://host/x", false},
      {"javascript:alert(1)", false},
      {"data:text/html,<b>x</b>", false},
      {"about:blank", false},
      {"zorvik-evil:payload --option", false},
      {"x-scheme-handler:x", false},
      {"httpx://host/", false},
      {"http+unix://host/", false},
      {"xhttp://host/", false},
      {"mailto", false},
      {":http://host/", false},
      {"//host/path", false},
      {"/http://host/", false},
      {"ht tp://host/", false},
      {"http://host/a b", false},       // a raw space splits a handler's command line
      {"http://host/\nsecond", false},  // so does a raw line break
      {"http://host/\x7f", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(mayHandOff(c.uri), c.handedOff) << c.uri;
}

TEST(UserGestures, EachPressAllowsOneActionAndPressesDoNotAddUp) {
  // A run of events: 'p' a press in the view, 't' an action that asks (a new window or a
  // download), with whether it is allowed.
  struct Case {
    const char* events;
    const char* allowed;  // one letter per 't': y or n
  };
  const Case cases[] = {
      {"t", "n"},      // a page on its own (load, timer, scripted click)
      {"tt", "nn"},    // ... any number of times
      {"pt", "y"},     // one click, one action
      {"ptt", "yn"},   // one click, a second request of the same click
      {"pptt", "yn"},  // presses do not pile up
      {"ptpt", "yy"},  // each click its own
      {"tpt", "ny"},   // a refused request spends nothing
      {"ptttpttt", "ynnynn"},
  };
  for (const Case& c : cases) {
    UserGestures gestures;
    std::string allowed;
    for (const char* e = c.events; *e != '\0'; ++e) {
      if (*e == 'p') gestures.press();
      if (*e == 't') allowed += gestures.take() ? 'y' : 'n';
    }
    EXPECT_EQ(allowed, c.allowed) << c.events;
  }
}

}  // namespace
}  // namespace zorvik::gtk
