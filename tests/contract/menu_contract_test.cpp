// Menus: a window's menu bar is set and taken back, a menu is destroyed once, and its submenus go
// with it. The main window's WM_DESTROY takes its bar back and destroys it.
#include "platform/win_values.h"
#include "port_contract.h"

namespace zorvik::contract {
namespace {

TEST_P(PortContract, AMenuBarIsSetTakenBackAndDestroyedOnce) {
  RecordingProcedure& proc = procedure({});
  const WindowHandle window = create(proc);
  ASSERT_NE(window, 0u);
  const MenuHandle bar = menus().createMenu();
  ASSERT_NE(bar, 0u);
  EXPECT_EQ(menus().getMenu(window), 0u);
  EXPECT_TRUE(menus().setMenu(window, bar));
  EXPECT_EQ(menus().getMenu(window), bar);
  EXPECT_TRUE(menus().setMenu(window, 0));
  EXPECT_EQ(menus().getMenu(window), 0u);
  EXPECT_TRUE(menus().destroyMenu(bar));
  EXPECT_FALSE(menus().destroyMenu(bar)) << "a menu is destroyed only once";
}

TEST_P(PortContract, DestroyingAMenuDestroysItsSubmenus) {
  const MenuHandle popup = menus().createPopupMenu();
  const MenuHandle submenu = menus().createPopupMenu();
  ASSERT_NE(submenu, 0u);
  ASSERT_TRUE(menus().appendMenu(submenu, win::MfString, 20001, "item"));
  ASSERT_TRUE(menus().appendMenu(popup, win::MfPopup, submenu, "submenu"));
  EXPECT_TRUE(menus().destroyMenu(popup));
  EXPECT_FALSE(menus().destroyMenu(submenu)) << "the submenu went with its menu";
}

}  // namespace
}  // namespace zorvik::contract
