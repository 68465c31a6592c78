/*
 * Answers the browser control's in-place frame negotiation. QueryInterface hands out the one
 * IOleInPlaceFrame pointer for all three frame interfaces, and GetWindow reports the container's
 * top-level window. Every request for border space, menus, status text or accelerators is declined
 * or acknowledged without effect.
 */
#include "platform/win32/ole_frame.h"

namespace zorvik::win32 {

void* OleFrame::interfaceFor(REFIID iid) {
  IOleInPlaceFrame* frame = this;
  return offered(
      iid,
      {{IID_IOleWindow, frame}, {IID_IOleInPlaceUIWindow, frame}, {IID_IOleInPlaceFrame, frame}});
}

STDMETHODIMP OleFrame::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = GetAncestor(container_, GA_ROOT);
  // GetAncestor yields null once the container is destroyed, so a dead handle comes back as E_FAIL
  // with a null window.
  return *window ? S_OK : E_FAIL;
}

STDMETHODIMP OleFrame::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

STDMETHODIMP OleFrame::GetBorder(LPRECT) { return INPLACE_E_NOTOOLSPACE; }

STDMETHODIMP OleFrame::RequestBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }

// Only "no tools at all" can be granted.
STDMETHODIMP OleFrame::SetBorderSpace(LPCBORDERWIDTHS widths) {
  return widths ? INPLACE_E_NOTOOLSPACE : S_OK;
}

STDMETHODIMP OleFrame::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) { return S_OK; }

// The main window's menu bar stays the program's own (empty) one.
STDMETHODIMP OleFrame::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS widths) {
  if (widths) {
    // Zeroing all six group widths tells the control the container put no menu groups of its own
    // into the shared menu.
    for (LONG& width : widths->width) width = 0;
  }
  return S_OK;
}

STDMETHODIMP OleFrame::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }

STDMETHODIMP OleFrame::RemoveMenus(HMENU) { return S_OK; }

STDMETHODIMP OleFrame::SetStatusText(LPCOLESTR) { return S_OK; }

STDMETHODIMP OleFrame::EnableModeless(BOOL) { return S_OK; }

STDMETHODIMP OleFrame::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }

}  // namespace zorvik::win32
