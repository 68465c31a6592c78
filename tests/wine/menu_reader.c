/* Loaded into the program's process by `probe menu` as a hook on the open pop-up menu's thread:
 * reads the menu there, where its handle is valid (Wine keeps a menu's items in the process that
 * made it, so another process cannot read them), and writes what it read to
 * %TEMP%\zorvik-menu-PID.txt for the probe:
 *   rect LEFT TOP RIGHT BOTTOM
 *   rows N
 *   row I ID string|separator LEFT TOP RIGHT BOTTOM CAPTION   (caption in UTF-8)
 * The system loads the DLL into the program for the hook, so no address of the program's is
 * needed (under qemu-i386 Wine places the system libraries differently in each process). */
#include <windows.h>
/* After windows.h. */
#include <stdio.h>

static void write_menu(FILE *out, HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  fprintf(out, "rect %ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
  /* MN_GETHMENU: the menu window's own thread, so a direct call. */
  HMENU handle = (HMENU)SendMessageW(window, 0x01E1, 0, 0);
  int count = handle ? GetMenuItemCount(handle) : -1;
  fprintf(out, "rows %d\n", count);
  for (int i = 0; i < count; ++i) {
    wchar_t text[128] = {0};
    MENUITEMINFOW info;
    ZeroMemory(&info, sizeof info);
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 128;
    RECT item = {0};
    GetMenuItemRect(NULL, handle, i, &item);
    if (!GetMenuItemInfoW(handle, i, TRUE, &info)) {
      fprintf(out, "row %d ? ? %ld %ld %ld %ld\n", i, item.left, item.top, item.right, item.bottom);
      continue;
    }
    char caption[512] = {0};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, caption, sizeof caption, NULL, NULL);
    fprintf(out, "row %d %u %s %ld %ld %ld %ld %s\n", i, info.wID,
            (info.fType & MFT_SEPARATOR) ? "separator" : "string", item.left, item.top, item.right,
            item.bottom, caption);
  }
}

/* WH_CALLWNDPROC hook, run on the menu's thread before each message sent to its windows: the
 * probe's message "ZorvikReadMenu" to the menu window has it read that menu. */
__declspec(dllexport) LRESULT CALLBACK menu_reader_hook(int code, WPARAM sent, LPARAM data) {
  const CWPSTRUCT *message = (const CWPSTRUCT *)data;
  if (code == HC_ACTION && message->message == RegisterWindowMessageW(L"ZorvikReadMenu")) {
    wchar_t folder[MAX_PATH], part[MAX_PATH + 40], done[MAX_PATH + 40];
    GetTempPathW(MAX_PATH, folder);
    wsprintfW(part, L"%szorvik-menu-%lu.part", folder, GetCurrentProcessId());
    wsprintfW(done, L"%szorvik-menu-%lu.txt", folder, GetCurrentProcessId());
    FILE *out = _wfopen(part, L"w");
    if (out) {
      write_menu(out, message->hwnd);
      fclose(out);
      /* Whole or not at all: the probe waits for this name. */
      MoveFileExW(part, done, MOVEFILE_REPLACE_EXISTING);
    }
  }
  return CallNextHookEx(NULL, code, sent, data);
}
