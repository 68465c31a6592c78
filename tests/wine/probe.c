/* A small Windows helper the Wine tests run beside zorvik.exe, in the same prefix and display, to
 * see what X11 tools cannot: another process's current directory, tooltip texts, the rows of an
 * open pop-up menu. Prints UTF-8 lines; exit code 0 on success, 1 when the thing is not there.
 *
 *   probe cwd TITLE     current directory of the process that owns the window titled TITLE
 *   probe tips          text of every tooltip window, one per line
 *   probe menu          rectangle and rows (identifier, kind, box, caption) of the open pop-up
 *                       menu (#32768), read inside the program by menu_reader.dll beside the probe
 *   probe taskbar-created   broadcast the tray host's "TaskbarCreated" message
 *   probe tray-forget TITLE  delete the tray icon (id 100) of the window titled TITLE, as a
 *                            tray host that restarts forgets every icon
 *   probe tray-soak TITLE TOGGLES POPS   post the tray icon's callback messages to the window
 *                            titled TITLE as the tray host does: TOGGLES left clicks, each
 *                            waiting until the window was hidden or shown, then POPS right
 *                            clicks, each waiting for the pop-up menu and closing it with Esc
 *   probe windows TITLE      how many windows (top level, child) the process that owns the
 *                            window titled TITLE has
 */
#include <windows.h>
/* After windows.h, which they build on. */
#include <shellapi.h>
#include <stdio.h>
#include <winternl.h>

static void print_utf8(const wchar_t *text) {
  char buffer[4096];
  int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof buffer, NULL, NULL);
  if (n > 0) fputs(buffer, stdout);
}

static int current_directory(const wchar_t *title) {
  HWND window = FindWindowW(NULL, title);
  DWORD pid = 0;
  if (!window || !GetWindowThreadProcessId(window, &pid)) return 1;
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  if (!process) return 1;
  PROCESS_BASIC_INFORMATION basic;
  ULONG got = 0;
  if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, &got))
    return 1;
  /* PEB.ProcessParameters, then RTL_USER_PROCESS_PARAMETERS.CurrentDirectory.DosPath: four
   * ULONGs, then the console handle, console flags (padded) and the three standard handles. */
  BYTE *params = NULL;
  SIZE_T read = 0;
  if (!ReadProcessMemory(process, (BYTE *)basic.PebBaseAddress + 4 * sizeof(void *), &params,
                         sizeof params, &read))
    return 1;
  UNICODE_STRING path;
  const SIZE_T current_directory_offset = 16 + 5 * sizeof(void *);
  if (!ReadProcessMemory(process, params + current_directory_offset, &path, sizeof path, &read))
    return 1;
  wchar_t text[MAX_PATH + 1] = {0};
  SIZE_T length = path.Length < MAX_PATH * 2 ? path.Length : MAX_PATH * 2;
  if (!ReadProcessMemory(process, path.Buffer, text, length, &read)) return 1;
  print_utf8(text);
  fputs("\n", stdout);
  CloseHandle(process);
  return 0;
}

static BOOL CALLBACK print_tip(HWND window, LPARAM found) {
  wchar_t name[64];
  if (GetClassNameW(window, name, 64) && !lstrcmpiW(name, L"tooltips_class32")) {
    wchar_t text[256] = {0};
    SendMessageTimeoutW(window, WM_GETTEXT, 256, (LPARAM)text, SMTO_ABORTIFHUNG, 2000, NULL);
    if (text[0]) {
      print_utf8(text);
      fputs("\n", stdout);
      *(int *)found = 1;
    }
  }
  return TRUE;
}

static int tips(void) {
  int found = 0;
  EnumWindows(print_tip, (LPARAM)&found);
  return found ? 0 : 1;
}

/* Has menu_reader.dll (beside this probe) read the open pop-up menu inside the process that shows
 * it, through a hook on the menu's thread, and prints what it wrote; see menu_reader.c for the
 * lines. */
static int menu(void) {
  HWND window = FindWindowW(L"#32768", NULL);
  DWORD pid = 0;
  DWORD thread = window && IsWindowVisible(window) ? GetWindowThreadProcessId(window, &pid) : 0;
  if (!thread) return 1;
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(NULL, path, MAX_PATH);
  while (length > 0 && path[length - 1] != L'\\') --length;
  lstrcpyW(path + length, L"menu_reader.dll");
  wchar_t folder[MAX_PATH], result[MAX_PATH + 40];
  GetTempPathW(MAX_PATH, folder);
  wsprintfW(result, L"%szorvik-menu-%lu.txt", folder, pid);
  DeleteFileW(result);

  /* The DLL and the hook are this function's own; both are released before it returns. */
  HMODULE dll = LoadLibraryW(path);
  HOOKPROC hook_proc = dll ? (HOOKPROC)(void *)GetProcAddress(dll, "menu_reader_hook") : NULL;
  HHOOK hook = hook_proc ? SetWindowsHookExW(WH_CALLWNDPROC, hook_proc, dll, thread) : NULL;
  if (!hook) {
    fprintf(stderr, "probe menu: no hook from %ls: %lu\n", path, GetLastError());
    if (dll) FreeLibrary(dll);
    return 1;
  }
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(window, RegisterWindowMessageW(L"ZorvikReadMenu"), 0, 0, SMTO_ABORTIFHUNG,
                      10000, &answer);
  int status = 1;
  FILE *in = _wfopen(result, L"r");
  if (in) {
    char line[1024];
    while (fgets(line, sizeof line, in)) fputs(line, stdout);
    fclose(in);
    DeleteFileW(result);
    status = 0;
  } else {
    fprintf(stderr, "probe menu: menu_reader.dll wrote nothing\n");
  }
  UnhookWindowsHookEx(hook);
  FreeLibrary(dll);
  return status;
}

static int tray_forget(const wchar_t *title) {
  HWND window = FindWindowW(NULL, title);
  if (!window) return 1;
  NOTIFYICONDATAW data = {0};
  data.cbSize = NOTIFYICONDATAW_V1_SIZE;
  data.hWnd = window;
  data.uID = 100;
  return Shell_NotifyIconW(NIM_DELETE, &data) ? 0 : 1;
}

/* The program's tray icon: id 100, callback message WM_APP + 100, mouse message in lParam. */
#define TRAY_ICON_ID 100
#define TRAY_CALLBACK (WM_APP + 100)
#define SOAK_WAIT_MS 10000

struct menu_search {
  DWORD pid;
  HWND found;
};

static BOOL CALLBACK find_open_menu(HWND window, LPARAM data) {
  struct menu_search *search = (struct menu_search *)data;
  wchar_t name[16];
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == search->pid && IsWindowVisible(window) && GetClassNameW(window, name, 16) &&
      !lstrcmpW(name, L"#32768")) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

static HWND open_menu_of(DWORD pid) {
  struct menu_search search = {pid, NULL};
  EnumWindows(find_open_menu, (LPARAM)&search);
  return search.found;
}

static int tray_soak(const wchar_t *title, int toggles, int pops) {
  HWND window = FindWindowW(NULL, title);
  DWORD pid = 0;
  if (!window || !GetWindowThreadProcessId(window, &pid)) return 1;
  for (int i = 0; i < toggles; ++i) {
    BOOL visible = IsWindowVisible(window);
    PostMessageW(window, TRAY_CALLBACK, TRAY_ICON_ID, WM_LBUTTONDOWN);
    PostMessageW(window, TRAY_CALLBACK, TRAY_ICON_ID, WM_LBUTTONUP);
    ULONGLONG end = GetTickCount64() + SOAK_WAIT_MS;
    while (IsWindowVisible(window) == visible) {
      if (GetTickCount64() > end) {
        printf("toggle %d: the window stayed %s\n", i, visible ? "visible" : "hidden");
        return 1;
      }
      Sleep(2);
    }
  }
  for (int i = 0; i < pops; ++i) {
    PostMessageW(window, TRAY_CALLBACK, TRAY_ICON_ID, WM_RBUTTONDOWN);
    PostMessageW(window, TRAY_CALLBACK, TRAY_ICON_ID, WM_RBUTTONUP);
    ULONGLONG end = GetTickCount64() + SOAK_WAIT_MS;
    HWND menu;
    while (!(menu = open_menu_of(pid))) {
      if (GetTickCount64() > end) {
        printf("pop %d: no menu\n", i);
        return 1;
      }
      Sleep(2);
    }
    end = GetTickCount64() + SOAK_WAIT_MS;
    /* The menu's modal loop takes the key from its thread's queue, as a pressed Esc. */
    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PostMessageW(menu, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    while (open_menu_of(pid)) {
      if (GetTickCount64() > end) {
        printf("pop %d: the menu stayed open\n", i);
        return 1;
      }
      Sleep(2);
    }
  }
  printf("done %d %d\n", toggles, pops);
  return 0;
}

struct window_count {
  DWORD pid;
  int top;
  int child;
};

static BOOL CALLBACK count_child(HWND window, LPARAM data) {
  (void)window;
  ++((struct window_count *)data)->child;
  return TRUE;
}

static BOOL CALLBACK count_top(HWND window, LPARAM data) {
  struct window_count *count = (struct window_count *)data;
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == count->pid) {
    ++count->top;
    EnumChildWindows(window, count_child, data); /* every descendant, not only direct ones */
  }
  return TRUE;
}

static int windows_of(const wchar_t *title) {
  HWND window = FindWindowW(NULL, title);
  struct window_count count = {0, 0, 0};
  if (!window || !GetWindowThreadProcessId(window, &count.pid)) return 1;
  EnumWindows(count_top, (LPARAM)&count);
  printf("windows %d %d\n", count.top, count.child);
  return 0;
}

int wmain(int argc, wchar_t **argv) {
  if (argc == 3 && !lstrcmpW(argv[1], L"cwd")) return current_directory(argv[2]);
  if (argc == 2 && !lstrcmpW(argv[1], L"tips")) return tips();
  if (argc == 2 && !lstrcmpW(argv[1], L"menu")) return menu();
  if (argc == 2 && !lstrcmpW(argv[1], L"taskbar-created")) {
    return PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0) ? 0 : 1;
  }
  if (argc == 3 && !lstrcmpW(argv[1], L"tray-forget")) return tray_forget(argv[2]);
  if (argc == 5 && !lstrcmpW(argv[1], L"tray-soak")) {
    return tray_soak(argv[2], _wtoi(argv[3]), _wtoi(argv[4]));
  }
  if (argc == 3 && !lstrcmpW(argv[1], L"windows")) return windows_of(argv[2]);
  fputs(
      "usage: probe cwd TITLE | tips | menu | taskbar-created | tray-forget TITLE |\n"
      "       tray-soak TITLE TOGGLES POPS | windows TITLE\n",
      stderr);
  return 2;
}
