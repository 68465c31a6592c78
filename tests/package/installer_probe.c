/* A small Windows helper of the installer test, run under Wine beside the installer. Prints UTF-8
 * lines; exit code 0 on success, 1 when the thing is not there.
 *
 *   installer_probe standin CLASS PATH
 *       A copy of the program that will not close: a hidden top-level window of class CLASS (the
 *       program's) that never handles WM_CLOSE (no message is ever taken from its queue), unless
 *       CLASS is "-"; and PATH opened with no sharing, so nobody may write or delete it, unless
 *       PATH is "-". Prints "ready" once both hold, then waits until its standard input ends.
 *   installer_probe processes
 *       Every process: "pid parent-pid elevation-type elevated exe" (elevation type as
 *       TOKEN_ELEVATION_TYPE: 1 default, 2 full, 3 limited; elevated 0/1; "? ?" when the token
 *       cannot be read).
 *   installer_probe run COMMAND-LINE
 *       Runs the command line as it is given (Wine's loader would quote an argument with
 *       spaces, which NSIS's "_?=FOLDER" must not be) and ends with its exit code.
 *   installer_probe windows EXE-SUFFIX
 *       For every visible top-level window of the processes whose executable's name ends with
 *       EXE-SUFFIX (the setup's window and its message boxes): "title: TITLE", then the texts of
 *       its controls, one per line.
 */
#include <windows.h>
/* After windows.h, which they build on. */
#include <stdio.h>
#include <tlhelp32.h>
#include <wchar.h>

static void print_utf8(const wchar_t *text) {
  char buffer[4096];
  int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof buffer, NULL, NULL);
  if (n > 0) fputs(buffer, stdout);
}

static LRESULT CALLBACK ignore_all(HWND window, UINT message, WPARAM w, LPARAM l) {
  return DefWindowProcW(window, message, w, l);
}

static int standin(const wchar_t *class_name, const wchar_t *path) {
  if (wcscmp(class_name, L"-") != 0) {
    WNDCLASSW window_class = {0};
    window_class.lpfnWndProc = ignore_all;
    window_class.hInstance = GetModuleHandleW(NULL);
    window_class.lpszClassName = class_name;
    if (!RegisterClassW(&window_class)) return 1;
    /* Owned by this process until it ends. */
    if (!CreateWindowExW(0, class_name, L"stand-in", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL,
                         NULL, window_class.hInstance, NULL))
      return 1;
  }
  if (wcscmp(path, L"-") != 0) {
    /* Held until the process ends. */
    HANDLE file = CreateFileW(path, GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) return 1;
  }
  fputs("ready\n", stdout);
  fflush(stdout);
  char buffer[64];
  DWORD got = 0;
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  while (ReadFile(input, buffer, sizeof buffer, &got, NULL) && got > 0) {
  }
  return 0;
}

static void print_token(DWORD pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  HANDLE token = NULL;
  TOKEN_ELEVATION_TYPE type = 0;
  TOKEN_ELEVATION elevation = {0};
  DWORD got = 0;
  if (process && OpenProcessToken(process, TOKEN_QUERY, &token) &&
      GetTokenInformation(token, TokenElevationType, &type, sizeof type, &got) &&
      GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &got))
    printf(" %d %lu ", (int)type, (unsigned long)elevation.TokenIsElevated);
  else
    printf(" ? ? ");
  if (token) CloseHandle(token);
  if (process) CloseHandle(process);
}

static int processes(void) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 1;
  PROCESSENTRY32W entry;
  ZeroMemory(&entry, sizeof entry);
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more;
       more = Process32NextW(snapshot, &entry)) {
    printf("%lu %lu", (unsigned long)entry.th32ProcessID, (unsigned long)entry.th32ParentProcessID);
    print_token(entry.th32ProcessID);
    print_utf8(entry.szExeFile);
    fputs("\n", stdout);
  }
  CloseHandle(snapshot);
  return 0;
}

static BOOL CALLBACK print_child(HWND child, LPARAM unused) {
  (void)unused;
  wchar_t text[2048];
  if (GetWindowTextW(child, text, 2048) > 0) {
    print_utf8(text);
    fputs("\n", stdout);
  }
  return TRUE;
}

/* The ids of the processes whose executable's name ends with `suffix`. */
static int process_ids(const wchar_t *suffix, DWORD *ids, int most) {
  int count = 0;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry;
  ZeroMemory(&entry, sizeof entry);
  entry.dwSize = sizeof entry;
  size_t length = wcslen(suffix);
  for (BOOL more = Process32FirstW(snapshot, &entry); more && count < most;
       more = Process32NextW(snapshot, &entry)) {
    size_t name_length = wcslen(entry.szExeFile);
    if (name_length >= length && _wcsicmp(entry.szExeFile + name_length - length, suffix) == 0)
      ids[count++] = entry.th32ProcessID;
  }
  CloseHandle(snapshot);
  return count;
}

struct Owners {
  DWORD ids[16];
  int count;
  int found;
};

static BOOL CALLBACK print_window(HWND window, LPARAM data) {
  struct Owners *owners = (struct Owners *)data;
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  for (int i = 0; i < owners->count; ++i) {
    if (owners->ids[i] != pid || !IsWindowVisible(window)) continue;
    wchar_t title[512];
    GetWindowTextW(window, title, 512);
    fputs("title: ", stdout);
    print_utf8(title);
    fputs("\n", stdout);
    EnumChildWindows(window, print_child, 0);
    owners->found = 1;
  }
  return TRUE;
}

static int windows_of(const wchar_t *suffix) {
  struct Owners owners = {{0}, 0, 0};
  owners.count = process_ids(suffix, owners.ids, 16);
  EnumWindows(print_window, (LPARAM)&owners);
  return owners.found ? 0 : 1;
}

static int run(wchar_t *command_line) {
  STARTUPINFOW startup = {0};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started;
  if (!CreateProcessW(NULL, command_line, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &started))
    return 255;
  DWORD code = 255;
  WaitForSingleObject(started.hProcess, INFINITE);
  GetExitCodeProcess(started.hProcess, &code);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return (int)code;
}

int wmain(int argc, wchar_t **argv) {
  if (argc == 4 && wcscmp(argv[1], L"standin") == 0) return standin(argv[2], argv[3]);
  if (argc == 2 && wcscmp(argv[1], L"processes") == 0) return processes();
  if (argc == 3 && wcscmp(argv[1], L"windows") == 0) return windows_of(argv[2]);
  if (argc == 3 && wcscmp(argv[1], L"run") == 0) return run(argv[2]);
  fputs(
      "usage: installer_probe standin CLASS PATH | processes | run COMMAND-LINE | windows "
      "EXE-SUFFIX\n",
      stderr);
  return 2;
}
