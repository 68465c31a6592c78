/* Loaded into the program's process by `probe menu`: reads the open pop-up menu there, where its
 * handle is valid (Wine keeps a menu's items in the process that made it, so another process
 * cannot read them), and writes what it read to %TEMP%\zorvik-menu-PID.txt for the probe:
 *   rect LEFT TOP RIGHT BOTTOM
 *   rows N
 *   row I ID string|separator LEFT TOP RIGHT BOTTOM CAPTION   (caption in UTF-8)
 * The work runs on a thread of its own, not under the loader's lock, which then unloads the DLL,
 * so that the next `probe menu` loads it again. */
#include <stdio.h>
#include <windows.h>

static HMODULE self;

static BOOL CALLBACK find_own_menu(HWND window, LPARAM found) {
  wchar_t name[16];
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == GetCurrentProcessId() && IsWindowVisible(window) && GetClassNameW(window, name, 16) &&
      !lstrcmpW(name, L"#32768")) {
    *(HWND *)found = window;
    return FALSE;
  }
  return TRUE;
}

static void write_menu(FILE *out, HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  fprintf(out, "rect %ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
  DWORD_PTR result = 0;
  /* MN_GETHMENU, answered by the menu's thread from inside its modal loop. */
  SendMessageTimeoutW(window, 0x01E1, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
  HMENU handle = (HMENU)result;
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

static DWORD WINAPI read_menu(void *unused) {
  (void)unused;
  wchar_t folder[MAX_PATH], part[MAX_PATH + 40], done[MAX_PATH + 40];
  GetTempPathW(MAX_PATH, folder);
  wsprintfW(part, L"%szorvik-menu-%lu.part", folder, GetCurrentProcessId());
  wsprintfW(done, L"%szorvik-menu-%lu.txt", folder, GetCurrentProcessId());
  HWND window = NULL;
  EnumWindows(find_own_menu, (LPARAM)&window);
  FILE *out = _wfopen(part, L"w");
  if (out) {
    if (window) write_menu(out, window);
    fclose(out);
    /* Whole or not at all: the probe waits for this name. */
    MoveFileExW(part, done, MOVEFILE_REPLACE_EXISTING);
  }
  FreeLibraryAndExitThread(self, 0);
  return 0;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void *reserved) {
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) {
    self = instance;
    HANDLE thread = CreateThread(NULL, 0, read_menu, NULL, 0, NULL);
    if (!thread) return FALSE;
    CloseHandle(thread);
  }
  return TRUE;
}
