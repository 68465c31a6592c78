/*
 * Imitates the Win32 calls behind the platform ports in memory, appending one text line per call
 * to `log` so tests can check which calls happened and in what order with `logged` and `indexOf`.
 * Windows, menus, libraries, tray icons and browser controls live in maps keyed by handles that
 * `newHandle` issues from a separate range per kind. `deliver` routes every message, synchronous
 * or dequeued, to the window's procedure and falls back to `defWindowProc`, which cascades into
 * close, destroy and focus changes. `getMessage` drains the posted queue, runs `idleScript` steps
 * when the queue is empty, and yields a quit only after the queue is drained. Public flags and
 * hooks set before a call choose failures, user choices and sizes.
 */
#include "fake_platform.h"

#include <cstdio>
#include <cstdlib>

#include "platform/win_values.h"

namespace zorvik::fake {

// Prints lowercase hex with a 0x prefix and no padding, so 255 gives "0xff" and 0 gives "0x0"; 32
// bytes hold the longest 64-bit value (18 characters plus the terminator).
std::string hex(std::uintptr_t value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "0x%llx", static_cast<unsigned long long>(value));
  return buffer;
}

// Writes a menu tree as comma-separated "flags:command:text" rows in brackets, with a row's
// children following it directly; a row with flags 0x10, command 0 and text A that has one child
// with command 5 and text B gives "[0x10:0x0:A[0x0:0x5:B]]", and no rows gives "[]".
std::string rowsText(const std::vector<MenuRow>& rows) {
  std::string text = "[";
  for (const MenuRow& row : rows) {
    // The text starts as "[", so a size above 1 means a row is already written and a comma is
    // needed only between rows.
    if (text.size() > 1) text += ",";
    text += hex(row.flags) + ":" + hex(row.command) + ":" + row.text;
    if (!row.children.empty()) text += rowsText(row.children);
  }
  return text + "]";
}

namespace {
std::string str(std::int64_t value) { return std::to_string(value); }
constexpr std::uintptr_t HandlesPerKind = 0x100;
// Kind k's handles: firstHandleOf(k) up to, not including, endOfHandles(k).
std::uintptr_t firstHandleOf(std::size_t kind) { return (kind + 1) * HandlesPerKind + 1; }
// Kind 0 gets 0x101 to 0x1ff and kind 1 gets 0x201 to 0x2ff, so ranges never overlap and no handle
// is 0, the value callers read as failure.
std::uintptr_t endOfHandles(std::size_t kind) { return (kind + 2) * HandlesPerKind; }
}  // namespace

// `platform_` is built from eight references to this same object, and each kind's counter starts
// at the first handle of its range.
FakePlatform::FakePlatform() : platform_{*this, *this, *this, *this, *this, *this, *this, *this} {
  for (std::size_t kind = 0; kind < nextHandles_.size(); ++kind) {
    nextHandles_[kind] = firstHandleOf(kind);
  }
}

// Only blocks still held are freed here, because `heapFree` removes a block from `heapBlocks`
// before freeing it.
FakePlatform::~FakePlatform() {
  for (void* block : heapBlocks) std::free(block);
}

// Picks the first top-level window of that class in the map's iteration order, or 0 when there is
// none.
WindowHandle FakePlatform::mainWindow() const {
  for (const auto& [handle, window] : windows) {
    if (window.parent == 0 && window.className == "ZorvikMainWindow") return handle;
  }
  return 0;
}

// Hands out the counter's value and then advances it; for kind 0, once 0x1ff has been issued the
// counter equals 0x200 and the next call throws.
std::uintptr_t FakePlatform::newHandle(HandleKind kind) {
  const std::size_t index = static_cast<std::size_t>(kind);
  std::uintptr_t& next = nextHandles_[index];
  if (next >= endOfHandles(index)) {
    throw std::logic_error("the fake ran out of handles of one kind");
  }
  return next++;
}

// Accepts only handles inside the kind's range, so for kind 0 both 0x100 and 0x200 are rejected.
void FakePlatform::setNextHandleForTest(HandleKind kind, std::uintptr_t handle) {
  const std::size_t index = static_cast<std::size_t>(kind);
  if (handle < firstHandleOf(index) || handle >= endOfHandles(index)) {
    throw std::logic_error("a handle outside its kind's range: " + hex(handle));
  }
  nextHandles_[index] = handle;
}

bool FakePlatform::logged(const std::string& line) const {
  return indexOf(line) != std::string::npos;
}

// Returns the first exact match, so comparing two results shows which call came first; npos means
// the line was never logged.
std::size_t FakePlatform::indexOf(const std::string& line) const {
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (log[i] == line) return i;
  }
  return std::string::npos;
}

// `deliver` itself writes no log line, so only the entry points that call it (SendMessageA,
// DispatchMessageA) show in the log.
std::intptr_t FakePlatform::deliver(const Message& message) {
  auto found = windows.find(message.window);
  // `find` is used so that a message to an unknown handle adds no map entry, and a destroyed
  // window gets nothing.
  if (found == windows.end() || !found->second.alive) return 0;
  if (WindowProcedure* procedure = found->second.procedure) {
    // A procedure that returns an empty result lets the message fall through to `defWindowProc`.
    if (auto result = procedure->handleMessage(message)) return *result;
  }
  return defWindowProc(message);
}

// ---- ProcessPort ----
void FakePlatform::oleInitialize() { record("OleInitialize"); }
void FakePlatform::oleUninitialize() { record("OleUninitialize"); }
std::string FakePlatform::moduleFileName() {
  record("GetModuleFileNameA");
  return moduleFileNameValue;
}
void FakePlatform::setCurrentDirectory(const std::string& path) {
  record("SetCurrentDirectoryA(" + path + ")");
}
std::uint32_t FakePlatform::currentThreadId() {
  record("GetCurrentThreadId");
  // Returns 4242 on every call.
  return 4242;
}
// Not logged; true only for bytes put in `leadBytes`.
bool FakePlatform::isDbcsLeadByte(std::uint8_t byte) { return leadBytes.count(byte) != 0; }
void FakePlatform::messageBox(WindowHandle owner, const char* text, const char* caption,
                              std::uint32_t flags) {
  // The log line has the caption but not the text, which goes to `messageBoxTexts` so tests can
  // check it on its own.
  record("MessageBoxA(" + hex(owner) + "," + caption + "," + hex(flags) + ")");
  messageBoxTexts.emplace_back(text);
  if (whileMessageBoxShown) {
    // A copy runs, so that the hook may replace itself.
    const auto shown = whileMessageBoxShown;
    shown(owner, caption, flags);
  }
}
void FakePlatform::exitProcess(std::uint32_t code) {
  record("ExitProcess(" + hex(code) + ")");
  // Throwing unwinds the caller instead of returning, so no code after ExitProcess runs; a test
  // catches `ProcessExit` to read the code.
  throw ProcessExit{code};
}
void* FakePlatform::heapAlloc(std::size_t size) {
  record("HeapAlloc(" + str(static_cast<std::int64_t>(size)) + ")");
  // The request is logged even when `failHeap` makes it fail.
  if (failHeap) return nullptr;
  // A zero size is raised to 1 so that `malloc` returns a distinct pointer that can be tracked and
  // later freed.
  void* block = std::malloc(size == 0 ? 1 : size);
  heapBlocks.insert(block);
  return block;
}
void FakePlatform::heapFree(void* block) {
  record("HeapFree");
  // Any pointer not in `heapBlocks` throws, including null and a block already freed.
  if (heapBlocks.erase(block) == 0) throw std::logic_error("HeapFree of a block not from the heap");
  std::free(block);
}

// ---- LibraryPort ----
ModuleHandle FakePlatform::loadLibrary(const std::string& path) {
  record("LoadLibraryA(" + path + ")");
  // Loading succeeds only for paths that are keys of `libraries`, and each success issues a new
  // handle, even for a path already loaded.
  if (libraries.count(path) == 0) return 0;
  const ModuleHandle module = newHandle(HandleKind::Library);
  modules_[module] = path;
  return module;
}
EntryPoint FakePlatform::getProcAddress(ModuleHandle module, const std::string& name) {
  record("GetProcAddress(" + hex(module) + "," + name + ")");
  const auto found = modules_.find(module);
  // Fails for a module never loaded or already freed, and for a name the library does not list;
  // each success issues a new entry handle.
  if (found == modules_.end() || libraries[found->second].count(name) == 0) return 0;
  const EntryPoint entry = newHandle(HandleKind::EntryPoint);
  entries_[entry] = name;
  return entry;
}
void FakePlatform::freeLibrary(ModuleHandle module) {
  record("FreeLibrary(" + hex(module) + ")");
  // After this, `getProcAddress` on the module returns 0; entry handles already issued stay in
  // `entries_`.
  modules_.erase(module);
}
ExternalCallResult FakePlatform::callFourWords(EntryPoint entry,
                                               const std::array<std::uintptr_t, 4>& arguments) {
  // Argument 0 is logged in hex and arguments 2 and 3 in decimal through `str`, so a value above
  // INT64_MAX prints as negative.
  record("Call(" + hex(entry) + "," + hex(arguments[0]) + "," + str(arguments[2]) + "," +
         str(arguments[3]) + ")");
  // Argument 1 is read as the address of a NUL-terminated string, so callers must pass a real
  // string there.
  userAgentsInstalled.emplace_back(reinterpret_cast<const char*>(arguments[1]), arguments[2]);
  // Reports result 0, with the stack check taken from `stackBalanced`.
  return {0, stackBalanced};
}

// ---- WindowPort ----
bool FakePlatform::classExists(const std::string& name) {
  record("GetClassInfoA(" + name + ")");
  return classes_.count(name) != 0;
}
bool FakePlatform::registerClass(const WindowClassInfo& request) {
  record("RegisterClassA(" + request.name + "," + hex(request.style) + "," +
         (request.arrowCursor ? "arrow" : "none") + "," + str(request.backgroundStock) + ")");
  // Registration always succeeds; registering a name twice leaves one entry.
  classes_.insert(request.name);
  return true;
}
WindowHandle FakePlatform::createWindow(const WindowCreation& request, WindowProcedure* procedure) {
  record("CreateWindowExA(" + hex(request.exStyle) + "," + request.className + "," + request.title +
         "," + hex(request.style) + "," + str(request.x) + "," + str(request.y) + "," +
         str(request.width) + "," + str(request.height) + "," + hex(request.parent) + "," +
         hex(request.menuOrId) + ")");
  // A failed creation is still logged but uses up no handle.
  if (request.parent == 0 && failCreateMainWindow) return 0;
  if (request.parent != 0 && failCreateHostWindow) return 0;
  const WindowHandle handle = newHandle(HandleKind::Window);
  FakeWindow window;
  window.parent = request.parent;
  window.procedure = procedure;
  window.className = request.className;
  window.title = request.title;
  window.style = request.style;
  // The rect holds screen edges, so x 10 and width 100 give left 10 and right 110.
  window.rect = {request.x, request.y, request.x + request.width, request.y + request.height};
  window.visible = (request.style & win::WsVisible) != 0;
  // Only a top-level window takes `menuOrId` as its menu; for a child it is a control id and is
  // not kept.
  window.menu = request.parent == 0 ? request.menuOrId : 0;
  // With an override of 640 by 480 and x 10, right becomes 650 whatever width was asked for.
  if (request.parent == 0 && topLevelSizeOverride) {
    window.rect.right = request.x + topLevelSizeOverride->x;
    window.rect.bottom = request.y + topLevelSizeOverride->y;
  }
  windows[handle] = window;
  // The hook runs after the window is in the map, so it can send messages to the new handle; no
  // creation message is delivered.
  if (afterCreate) afterCreate(handle);
  return handle;
}
// Sends WM_DESTROY to the window, destroys its live children depth-first, then sends WM_NCDESTROY,
// and only then marks it dead, because `deliver` drops messages to dead windows.
void FakePlatform::destroyTree(WindowHandle handle) {
  deliver({handle, win::WmDestroy, 0, 0});
  for (auto& [child, window] : windows) {
    if (window.parent == handle && window.alive) destroyTree(child);
  }
  deliver({handle, win::WmNcDestroy, 0, 0});
  // What was posted to the window and not yet taken goes with it, as with DestroyWindow.
  std::erase_if(queue, [handle](const Message& message) { return message.window == handle; });
  // The entry stays in the map marked dead, so its handle is never reissued and lookups still find
  // it.
  windows[handle].alive = false;
  windows[handle].visible = false;
  if (focusWindow == handle) focusWindow = 0;
}
bool FakePlatform::destroyWindow(WindowHandle window) {
  record("DestroyWindow(" + hex(window) + ")");
  const auto found = windows.find(window);
  // An unknown or already destroyed window returns false and gets no messages.
  if (found == windows.end() || !found->second.alive) return false;
  destroyTree(window);
  return true;
}
// Every message that reaches here is logged, so the log shows which messages no procedure handled.
std::intptr_t FakePlatform::defWindowProc(const Message& message) {
  record("DefWindowProcA(" + hex(message.window) + "," + hex(message.message) + ")");
  if (message.message == win::WmClose) destroyWindow(message.window);
  // The close command (close button, window menu, Alt+F4) becomes WM_CLOSE to the window.
  constexpr std::uintptr_t ScClose = 0xF060;
  // The low four bits of the command are masked off, so 0xF062 still counts as the close command.
  if (message.message == win::WmSysCommand && (message.wParam & 0xFFF0) == ScClose) {
    deliver({message.window, win::WmClose, 0, 0});
  }
  // Any activation other than inactive in the low word of wParam moves the focus to the window.
  if (message.message == win::WmActivate && (message.wParam & 0xFFFF) != win::WaInactive) {
    setFocus(message.window);
  }
  return 0;
}
bool FakePlatform::isWindow(WindowHandle window) {
  record("IsWindow(" + hex(window) + ")");
  const auto found = windows.find(window);
  return found != windows.end() && found->second.alive;
}
// Not logged; unknown handles give 0, which ends ancestor walks.
WindowHandle FakePlatform::parentOf(WindowHandle window) {
  const auto found = windows.find(window);
  return found == windows.end() ? 0 : found->second.parent;
}
Rect FakePlatform::windowRect(WindowHandle window) {
  record("GetWindowRect(" + hex(window) + ")");
  // `operator[]` adds a default entry for a handle not yet in the map.
  return windows[window].rect;
}
Rect FakePlatform::clientRect(WindowHandle window) {
  record("GetClientRect(" + hex(window) + ")");
  const Rect& r = windows[window].rect;
  // Only the size is kept, with the origin at 0: rect {10,20,110,220} gives {0,0,100,200}.
  return {0, 0, r.right - r.left, r.bottom - r.top};
}
void FakePlatform::moveWindow(WindowHandle window, std::int32_t x, std::int32_t y,
                              std::int32_t width, std::int32_t height, bool repaint) {
  record("MoveWindow(" + hex(window) + "," + str(x) + "," + str(y) + "," + str(width) + "," +
         str(height) + "," + str(repaint) + ")");
  windows[window].rect = {x, y, x + width, y + height};
}
void FakePlatform::setWindowPos(WindowHandle window, const Rect& rect, std::uint32_t flags) {
  record("SetWindowPos(" + hex(window) + "," + str(rect.left) + "," + str(rect.top) + "," +
         str(rect.right - rect.left) + "," + str(rect.bottom - rect.top) + "," + hex(flags) + ")");
  Rect& r = windows[window].rect;
  const std::int32_t width = r.right - r.left;
  const std::int32_t height = r.bottom - r.top;
  // With SWP_NOSIZE the current size is kept at the new corner: {0,0,100,50} moved to 30,40
  // becomes {30,40,130,90}; other flags are only logged.
  if ((flags & win::SwpNoSize) != 0) {
    r = {rect.left, rect.top, rect.left + width, rect.top + height};
  } else {
    r = rect;
  }
}
std::int32_t FakePlatform::systemMetrics(std::int32_t index) {
  record("GetSystemMetrics(" + str(index) + ")");
  // Any index other than the screen width returns `screenHeight`.
  return index == win::SmCxScreen ? screenWidth : screenHeight;
}
bool FakePlatform::showWindow(WindowHandle window, std::int32_t command) {
  record("ShowWindow(" + hex(window) + "," + str(command) + ")");
  FakeWindow& w = windows[window];
  const bool wasVisible = w.visible;
  // Returns the previous visibility. Hiding a visible top-level window sends deactivation, and
  // SwShow on a top-level window sends activation, which moves the focus if no procedure handles
  // it; restoring clears minimized and maximized without activating, and any other command only
  // shows the window.
  switch (command) {
    case win::SwHide:
      w.visible = false;
      if (wasVisible && w.parent == 0) deliver({window, win::WmActivate, win::WaInactive, 0});
      break;
    case win::SwRestore:
      w.iconic = w.zoomed = false;
      w.visible = true;
      break;
    case win::SwShow:
      w.visible = true;
      if (w.parent == 0) deliver({window, win::WmActivate, 1, 0});
      break;
    default:
      w.visible = true;
      break;
  }
  return wasVisible;
}
bool FakePlatform::isWindowVisible(WindowHandle window) {
  record("IsWindowVisible(" + hex(window) + ")");
  // Visible only when every ancestor is, as IsWindowVisible answers.
  for (WindowHandle w = window; w != 0; w = windows[w].parent) {
    if (!windows[w].alive || !windows[w].visible) return false;
  }
  return true;
}
bool FakePlatform::isIconic(WindowHandle window) {
  record("IsIconic(" + hex(window) + ")");
  return windows[window].iconic;
}
bool FakePlatform::isZoomed(WindowHandle window) {
  record("IsZoomed(" + hex(window) + ")");
  return windows[window].zoomed;
}
bool FakePlatform::postMessage(const Message& message) {
  record("PostMessageA(" + hex(message.window) + "," + hex(message.message) + "," +
         hex(message.wParam) + "," + hex(static_cast<std::uintptr_t>(message.lParam)) + ")");
  // PostMessageA fails for a window that is gone; window 0 is the thread's own queue.
  if (message.window != 0) {
    const auto found = windows.find(message.window);
    if (found == windows.end() || !found->second.alive) return false;
  }
  // Queued only; the message reaches the window when `getMessage` returns it and it is dispatched.
  queue.push_back(message);
  return true;
}
std::intptr_t FakePlatform::sendMessage(const Message& message) {
  record("SendMessageA(" + hex(message.window) + "," + hex(message.message) + "," +
         hex(message.wParam) + "," + hex(static_cast<std::uintptr_t>(message.lParam)) + ")");
  // Delivered at once, skipping the queue; a dead or unknown window gives 0.
  return deliver(message);
}
std::int16_t FakePlatform::keyState(std::int32_t virtualKey) {
  record("GetKeyState(" + hex(static_cast<std::uint32_t>(virtualKey)) + ")");
  // Tests set these states; any other key reads 0.
  if (virtualKey == win::VkControl) return ctrlState;
  if (virtualKey == win::VkShift) return shiftState;
  if (virtualKey == win::VkMenu) return altState;
  return 0;
}
WindowHandle FakePlatform::focus() {
  record("GetFocus");
  return focusWindow;
}
WindowHandle FakePlatform::setFocus(WindowHandle window) {
  record("SetFocus(" + hex(window) + ")");
  const WindowHandle previous = focusWindow;
  // `focusWindow` changes before any message, so a WM_KILLFOCUS handler that asks for the focus
  // sees the new window.
  focusWindow = window;
  // The window losing the focus hears of it first, as with SetFocus.
  if (previous != 0 && previous != window) deliver({previous, win::WmKillFocus, window, 0});
  // WM_SETFOCUS is sent even when the window already had the focus.
  deliver({window, win::WmSetFocus, previous, 0});
  return previous;
}
bool FakePlatform::isChild(WindowHandle parent, WindowHandle window) {
  record("IsChild(" + hex(parent) + "," + hex(window) + ")");
  // The walk starts at the parent, so a window is not its own child, while grandchildren count.
  for (WindowHandle w = parentOf(window); w != 0; w = parentOf(w)) {
    if (w == parent) return true;
  }
  return false;
}
GdiObject FakePlatform::stockObject(std::int32_t index) {
  record("GetStockObject(" + str(index) + ")");
  // Each stock index maps to a fixed value, e.g. index 5 gives 0x9005.
  return 0x9000 + static_cast<GdiObject>(index);
}
IconHandle FakePlatform::loadIconResource(const std::string& name, std::int32_t size) {
  record("LoadImageA(" + name + "," + str(size) + ")");
  // Name and size are only logged; success depends on `failIconResource`.
  return failIconResource ? 0 : newHandle(HandleKind::Icon);
}
void FakePlatform::destroyIcon(IconHandle icon) { record("DestroyIcon(" + hex(icon) + ")"); }
void FakePlatform::paintBackground(WindowHandle window, std::uint32_t colour) {
  record("Paint(" + hex(window) + "," + hex(colour) + ")");
}

// ---- MenuPort ----
MenuHandle FakePlatform::createMenu() {
  const MenuHandle menu = newHandle(HandleKind::Menu);
  menus_.insert(menu);
  // Logged after the handle is issued so the line can name it; plain and popup menus share one
  // handle range.
  record("CreateMenu=" + hex(menu));
  return menu;
}
MenuHandle FakePlatform::createPopupMenu() {
  const MenuHandle menu = newHandle(HandleKind::Menu);
  menus_.insert(menu);
  record("CreatePopupMenu=" + hex(menu));
  return menu;
}
bool FakePlatform::appendMenu(MenuHandle menu, std::uint32_t flags, std::uintptr_t item,
                              const std::string& text) {
  record("AppendMenuA(" + hex(menu) + "," + hex(flags) + "," + hex(item) + "," + text + ")");
  // A popup item's value is taken as a submenu handle, which links the submenu for
  // `destroyMenuTree`.
  if ((flags & win::MfPopup) != 0) submenus_[menu].push_back(item);
  return true;
}
bool FakePlatform::destroyMenu(MenuHandle menu) {
  record("DestroyMenu(" + hex(menu) + ")");
  return destroyMenuTree(menu);
}
bool FakePlatform::destroyMenuTree(MenuHandle menu) {
  // Returns false for an unknown or already destroyed menu; submenus are destroyed without their
  // own log lines.
  if (menus_.erase(menu) == 0) return false;
  // Submenus go with their menu, as with DestroyMenu.
  const auto found = submenus_.find(menu);
  if (found == submenus_.end()) return true;
  // The child list is moved out and its entry erased before recursing, so the recursion never
  // walks an entry it may erase.
  const std::vector<MenuHandle> submenus = std::move(found->second);
  submenus_.erase(found);
  for (MenuHandle submenu : submenus) destroyMenuTree(submenu);
  return true;
}
bool FakePlatform::setMenu(WindowHandle window, MenuHandle menu) {
  record("SetMenu(" + hex(window) + "," + hex(menu) + ")");
  windows[window].menu = menu;
  return true;
}
MenuHandle FakePlatform::getMenu(WindowHandle window) {
  record("GetMenu(" + hex(window) + ")");
  return windows[window].menu;
}
Point FakePlatform::cursorPos() {
  record("GetCursorPos");
  return cursor;
}
bool FakePlatform::setForegroundWindow(WindowHandle window) {
  record("SetForegroundWindow(" + hex(window) + ")");
  // Only logged; always reports success.
  return true;
}
bool FakePlatform::trackPopupMenu(MenuHandle menu, std::uint32_t flags, std::int32_t x,
                                  std::int32_t y, WindowHandle owner) {
  record("TrackPopupMenu(" + hex(menu) + "," + hex(flags) + "," + str(x) + "," + str(y) + "," +
         hex(owner) + ")");
  // The user's pick is simulated by queuing WM_COMMAND with `popupChoice` as wParam; it goes
  // straight onto the queue, so there is no PostMessageA line and no check that the owner is
  // alive.
  if (popupChoice != 0) queue.push_back({owner, win::WmCommand, popupChoice, 0});
  // The choice is used once; a later popup with no new choice posts nothing.
  popupChoice = 0;
  return true;
}

// ---- MessageLoopPort ----
bool FakePlatform::peekMessage() {
  record("PeekMessageA");
  // Pending `idleScript` steps are not counted, so this can be false while `getMessage` would
  // still return.
  return !queue.empty() || quitCode_.has_value();
}
GetMessageResult FakePlatform::getMessage(Message& message) {
  // Calls are counted from 1, so putting 2 in `failingGetMessageCalls` makes only the second call
  // fail.
  if (failingGetMessageCalls.count(++getMessageCalls_) != 0) {
    record("GetMessageA=-1");
    return GetMessageResult::Failed;  // `message` is left as it was, as GetMessageA leaves the MSG
  }
  record("GetMessageA");
  // Idle steps run one at a time while nothing is queued and no quit is pending, letting each step
  // post messages or ask to quit.
  while (queue.empty() && !quitCode_ && !idleScript.empty()) {
    auto step = std::move(idleScript.front());
    idleScript.pop_front();
    step();
  }
  if (queue.empty() && quitCode_) {
    // The quit request comes only once nothing posted is left, whenever it was made.
    message = {0, win::WmQuit, static_cast<std::uintptr_t>(*quitCode_), 0};
    quitCode_.reset();
    return GetMessageResult::Quit;
  }
  // Throwing when nothing is queued, no quit is pending and the idle script is used up stops a
  // test that would otherwise wait forever.
  if (queue.empty()) throw LoopStarved();
  message = queue.front();
  queue.pop_front();
  // A WM_QUIT that was posted like any other message also ends the loop.
  return message.message == win::WmQuit ? GetMessageResult::Quit : GetMessageResult::Message;
}
void FakePlatform::translateMessage(const Message& message) {
  record("TranslateMessage(" + hex(message.message) + ")");
}
void FakePlatform::dispatchMessage(const Message& message) {
  record("DispatchMessageA(" + hex(message.window) + "," + hex(message.message) + ")");
  deliver(message);
}
void FakePlatform::postQuitMessage(std::int32_t code) {
  record("PostQuitMessage(" + str(code) + ")");
  // A later request replaces the pending code; the code is cleared once `getMessage` returns it.
  quitCode_ = code;
}

// ---- TrayPort ----
bool FakePlatform::shellNotifyIcon(std::uint32_t operation, const NotifyIconRecord& record_) {
  record("Shell_NotifyIconA(" + str(operation) + "," + hex(record_.icon) + ")");
  // Every record is kept, including those for calls that fail.
  trayRecords.push_back(record_);
  // Modifying or deleting an icon that was not added fails, as in the shell.
  const std::pair<WindowHandle, std::uint32_t> key{record_.window, record_.id};
  if (operation == win::NimAdd) {
    // Adding always succeeds, even for a window and id already added.
    trayIcons_.insert(key);
    return true;
  }
  if (operation == win::NimModify) return trayIcons_.contains(key);
  // Any operation other than add, modify or delete returns false.
  return operation == win::NimDelete && trayIcons_.erase(key) != 0;
}
IconHandle FakePlatform::createIconFromResourceEx(const std::uint8_t*, std::uint32_t size,
                                                  bool icon, std::uint32_t version,
                                                  std::int32_t width, std::int32_t height,
                                                  std::uint32_t flags) {
  record("CreateIconFromResourceEx(" + str(size) + "," + str(icon) + "," + hex(version) + "," +
         str(width) + "," + str(height) + "," + hex(flags) + ")");
  // The image bytes are ignored; success depends only on `iconFromResourceExWorks`, and each
  // success issues a new icon handle.
  return iconFromResourceExWorks ? newHandle(HandleKind::Icon) : 0;
}
IconHandle FakePlatform::createIconFromResource(const std::uint8_t*, std::uint32_t size, bool icon,
                                                std::uint32_t version) {
  record("CreateIconFromResource(" + str(size) + "," + str(icon) + "," + hex(version) + ")");
  return iconFromResourceWorks ? newHandle(HandleKind::Icon) : 0;
}
// Not logged; returns the value the test set.
std::uint32_t FakePlatform::shellRestartMessage() { return shellRestart; }
void FakePlatform::setTrayMenu(WindowHandle window, std::uint32_t id,
                               const std::vector<MenuRow>& rows) {
  record("SetTrayMenu(" + hex(window) + "," + str(id) + "," + rowsText(rows) + ")");
  // A later call for the same window and id replaces the rows.
  trayMenus[{window, id}] = rows;
}

// ---- HandOffPort ----
WindowHandle FakePlatform::findTopLevelWindow(const std::string& title) {
  record("FindWindowExA(" + title + ")");
  // Returns `ieWindow` whatever the title.
  return ieWindow;
}
void FakePlatform::shellExecute(WindowHandle owner, const std::string& verb,
                                const std::string& file, std::int32_t show) {
  record("ShellExecuteA(" + hex(owner) + "," + verb + "," + file + "," + str(show) + ")");
  // Only the "open" verb is captured; other verbs appear only in the log.
  if (verb == "open") defaultBrowserAddresses.push_back(file);
}

// ---- BrowserPort ----
BrowserHandle FakePlatform::createBrowserControl(WindowHandle host, const Rect& area,
                                                 BrowserEvents* events) {
  record("CreateBrowserControl(" + hex(host) + "," + str(area.left) + "," + str(area.top) + "," +
         str(area.right) + "," + str(area.bottom) + ")");
  // A failure issues no handles and creates no view window.
  if (failBrowserControl) return 0;
  const BrowserHandle control = newHandle(HandleKind::Browser);
  // The control and its view window use two handles from different ranges; the view is added
  // directly, so there is no CreateWindowExA line and no `afterCreate` call.
  const WindowHandle view = newHandle(HandleKind::Window);
  FakeWindow window;
  window.parent = host;
  window.className = "BrowserView";
  window.rect = area;
  window.visible = true;
  windows[view] = window;
  controls_[control] = view;
  controlEvents_[control] = events;
  // These two fields always refer to the most recently created control, while `controlEvents_`
  // keeps one sink per control for `navigate`.
  browserEvents = events;
  browserView = view;
  return control;
}
bool FakePlatform::queryWebBrowser(BrowserHandle control) {
  record("QueryWebBrowser(" + hex(control) + ")");
  return !failQueryWebBrowser;
}
WindowHandle FakePlatform::controlWindow(BrowserHandle control) {
  const auto found = controls_.find(control);
  // Gives 0 once the control is destroyed or its view is dead, for example after the host's
  // `destroyTree` marked it.
  if (found == controls_.end() || !windows[found->second].alive) return 0;
  return found->second;
}
void FakePlatform::putOffline(BrowserHandle, std::int16_t value) {
  record("put_Offline(" + str(value) + ")");
}
void FakePlatform::putSilent(BrowserHandle, std::int16_t value) {
  record("put_Silent(" + str(value) + ")");
}
void FakePlatform::execZoom(BrowserHandle, std::int32_t level) {
  record("ExecWB(zoom," + str(level) + ")");
}
void FakePlatform::navigate(BrowserHandle control, const std::string& address) {
  record("Navigate(" + address + ")");
  // The component reports the navigation it starts, whatever the address, as Windows does.
  const auto found = controlEvents_.find(control);
  // The callback runs inside this call, so the sink sees the navigation before `navigate` returns;
  // a destroyed control gets no callback.
  if (found != controlEvents_.end() && found->second != nullptr) {
    found->second->beforeNavigate(address);
  }
}
void FakePlatform::releaseBrowser(BrowserHandle) { record("ReleaseBrowser"); }
void FakePlatform::destroyControl(BrowserHandle control) {
  record("DestroyControl");
  const auto found = controls_.find(control);
  if (found != controls_.end()) {
    // The view is marked dead without WM_DESTROY or WM_NCDESTROY; an unknown control is only
    // logged.
    windows[found->second].alive = false;
    controls_.erase(found);
    controlEvents_.erase(control);
  }
}

}  // namespace zorvik::fake
