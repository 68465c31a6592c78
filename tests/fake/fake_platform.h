#pragma once
// A recording fake of every port. Each call is appended to `log` as one line, "Name(arg,...)",
// so tests can check order and values exactly. It keeps a small model of windows (visible,
// minimized, place, parent, procedure), a message queue and a heap, enough for the logic to run
// end to end without a display.
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/window_procedure.h"

namespace zorvik::fake {

// Thrown by exitProcess: the test's way of seeing the process end.
struct ProcessExit {
  std::uint32_t code;
};

// Thrown when the event loop would wait for a message that will never come.
struct LoopStarved : std::runtime_error {
  LoopStarved() : std::runtime_error("the event loop waits with nothing queued") {}
};

// Every handle the fake makes is numbered within its kind, each kind in its own range of 255:
// windows 0x101, 0x102, ...; menus 0x201...; icons 0x301...; libraries 0x401...; entry points
// 0x501...; browser controls 0x601... A test's expected log then names a handle by its kind and its
// place among that kind only: one more menu or icon made earlier does not shift the window handles.
// As the ranges never overlap, a handle of one kind passed where another kind is wanted matches
// nothing the fake holds.
enum class HandleKind : std::size_t { Window, Menu, Icon, Library, EntryPoint, Browser, Count };

struct FakeWindow {
  WindowHandle parent = 0;
  WindowProcedure* procedure = nullptr;
  std::string className;
  std::string title;
  std::uint32_t style = 0;
  Rect rect;  // outer rectangle in screen (top level) or parent client coordinates
  bool visible = false;
  bool iconic = false;
  bool zoomed = false;
  MenuHandle menu = 0;
  bool alive = true;
};

class FakePlatform final : public ProcessPort,
                           public LibraryPort,
                           public WindowPort,
                           public MenuPort,
                           public MessageLoopPort,
                           public TrayPort,
                           public HandOffPort,
                           public BrowserPort {
 public:
  FakePlatform();
  // Gives back the heap blocks still held, as the end of a process does (see heapBlocks).
  ~FakePlatform() override;
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;
  Platform& platform() { return platform_; }

  // ---- what tests set up ----
  std::vector<std::string> log;
  std::string moduleFileNameValue = "C:\\Zorvik\\zorvik.exe";
  std::set<std::uint8_t> leadBytes;  // empty: every byte is single-byte
  std::int32_t screenWidth = 1920;
  std::int32_t screenHeight = 1080;
  bool failCreateMainWindow = false;
  // Outer size the platform gives a new top-level window instead of the one asked for.
  std::optional<Point> topLevelSizeOverride;
  // Runs right after a window exists, as messages sent during creation would.
  std::function<void(WindowHandle)> afterCreate;
  bool failCreateHostWindow = false;
  bool failBrowserControl = false;
  bool failQueryWebBrowser = false;
  bool failHeap = false;
  bool failIconResource = false;
  // Icons the tray port "creates": which calls succeed.
  bool iconFromResourceExWorks = true;
  bool iconFromResourceWorks = true;
  // Libraries: path -> exports that exist in it.
  std::map<std::string, std::set<std::string>> libraries = {
      {"urlmon.dll", {"UrlMkSetSessionOption"}}};
  bool stackBalanced = true;
  std::uint32_t shellRestart = 0xC123;
  Point cursor{500, 400};
  std::int16_t ctrlState = 0, shiftState = 0, altState = 0;
  // Runs when the loop would otherwise wait on an empty queue (at most `idleScript.size()` times).
  std::deque<std::function<void()>> idleScript;
  // The text the external command was called with, copied at the time of the call.
  std::vector<std::string> userAgentsInstalled;
  std::vector<std::string> messageBoxTexts;
  // Runs while a message box is up (messageBox has not returned yet), with what it was given.
  std::function<void(WindowHandle owner, const std::string& caption, std::uint32_t flags)>
      whileMessageBoxShown;

  // ---- what tests inspect ----
  std::map<WindowHandle, FakeWindow> windows;
  std::deque<Message> queue;
  // Blocks handed out by heapAlloc and not yet freed; owned by the fake. A test of the logic's own
  // releases checks this is empty. A fatal end leaves blocks behind, because exitProcess's throw
  // skips the release of whatever the code it unwinds held, as a real process exit would: the
  // destructor frees them.
  std::set<void*> heapBlocks;
  WindowHandle focusWindow = 0;
  WindowHandle mainWindow() const;  // the first top-level window created, or 0
  void clearLog() { log.clear(); }
  // Handles of `kind` made from now on count up from `handle` (inside that kind's range), so that
  // a test can name them whatever was made before.
  void setNextHandleForTest(HandleKind kind, std::uintptr_t handle);
  bool logged(const std::string& line) const;
  std::size_t indexOf(const std::string& line) const;  // npos when absent

  // Delivers a message the way the platform would: to the window's procedure, then default.
  std::intptr_t deliver(const Message& message);

  // ---- ProcessPort ----
  void oleInitialize() override;
  void oleUninitialize() override;
  std::string moduleFileName() override;
  void setCurrentDirectory(const std::string& path) override;
  std::uint32_t currentThreadId() override;
  bool isDbcsLeadByte(std::uint8_t byte) override;
  void messageBox(WindowHandle owner, const char* text, const char* caption,
                  std::uint32_t flags) override;
  [[noreturn]] void exitProcess(std::uint32_t code) override;
  void* heapAlloc(std::size_t size) override;
  void heapFree(void* block) override;
  // ---- LibraryPort ----
  ModuleHandle loadLibrary(const std::string& path) override;
  EntryPoint getProcAddress(ModuleHandle module, const std::string& name) override;
  void freeLibrary(ModuleHandle module) override;
  ExternalCallResult callFourWords(EntryPoint entry,
                                   const std::array<std::uintptr_t, 4>& arguments) override;
  // ---- WindowPort ----
  bool classExists(const std::string& name) override;
  bool registerClass(const WindowClassInfo& request) override;
  WindowHandle createWindow(const WindowCreation& request, WindowProcedure* procedure) override;
  bool destroyWindow(WindowHandle window) override;
  std::intptr_t defWindowProc(const Message& message) override;
  bool isWindow(WindowHandle window) override;
  WindowHandle parentOf(WindowHandle window) override;
  Rect windowRect(WindowHandle window) override;
  Rect clientRect(WindowHandle window) override;
  void moveWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                  std::int32_t height, bool repaint) override;
  void setWindowPos(WindowHandle window, const Rect& rect, std::uint32_t flags) override;
  std::int32_t systemMetrics(std::int32_t index) override;
  bool showWindow(WindowHandle window, std::int32_t command) override;
  bool isWindowVisible(WindowHandle window) override;
  bool isIconic(WindowHandle window) override;
  bool isZoomed(WindowHandle window) override;
  bool postMessage(const Message& message) override;
  std::intptr_t sendMessage(const Message& message) override;
  std::int16_t keyState(std::int32_t virtualKey) override;
  WindowHandle focus() override;
  WindowHandle setFocus(WindowHandle window) override;
  bool isChild(WindowHandle parent, WindowHandle window) override;
  GdiObject stockObject(std::int32_t index) override;
  IconHandle loadIconResource(const std::string& name, std::int32_t size) override;
  void destroyIcon(IconHandle icon) override;
  void paintBackground(WindowHandle window, std::uint32_t colour) override;
  // ---- MenuPort ----
  MenuHandle createMenu() override;
  MenuHandle createPopupMenu() override;
  bool appendMenu(MenuHandle menu, std::uint32_t flags, std::uintptr_t item,
                  const std::string& text) override;
  bool destroyMenu(MenuHandle menu) override;
  bool setMenu(WindowHandle window, MenuHandle menu) override;
  MenuHandle getMenu(WindowHandle window) override;
  Point cursorPos() override;
  bool setForegroundWindow(WindowHandle window) override;
  bool trackPopupMenu(MenuHandle menu, std::uint32_t flags, std::int32_t x, std::int32_t y,
                      WindowHandle owner) override;
  // What the user picks when a pop-up is tracked: a command id to post, or 0 for none.
  std::uint32_t popupChoice = 0;
  // ---- MessageLoopPort ----
  bool peekMessage() override;
  GetMessageResult getMessage(Message& message) override;
  // 1-based numbers of the getMessage calls that fail (GetMessageA's -1), taking nothing.
  std::set<std::size_t> failingGetMessageCalls;
  void translateMessage(const Message& message) override;
  void dispatchMessage(const Message& message) override;
  void postQuitMessage(std::int32_t code) override;
  // ---- TrayPort ----
  bool shellNotifyIcon(std::uint32_t operation, const NotifyIconRecord& record) override;
  IconHandle createIconFromResourceEx(const std::uint8_t* bits, std::uint32_t size, bool icon,
                                      std::uint32_t version, std::int32_t width,
                                      std::int32_t height, std::uint32_t flags) override;
  IconHandle createIconFromResource(const std::uint8_t* bits, std::uint32_t size, bool icon,
                                    std::uint32_t version) override;
  std::uint32_t shellRestartMessage() override;
  void setTrayMenu(WindowHandle window, std::uint32_t id,
                   const std::vector<MenuRow>& rows) override;
  std::vector<NotifyIconRecord> trayRecords;  // every record passed, in order
  // The rows last given for each icon (window, id).
  std::map<std::pair<WindowHandle, std::uint32_t>, std::vector<MenuRow>> trayMenus;
  // ---- HandOffPort ----
  WindowHandle findTopLevelWindow(const std::string& title) override;
  void shellExecute(WindowHandle owner, const std::string& verb, const std::string& file,
                    std::int32_t show) override;
  WindowHandle ieWindow = 0;
  // The addresses "open" gave the default browser, in order.
  std::vector<std::string> defaultBrowserAddresses;
  // ---- BrowserPort ----
  BrowserHandle createBrowserControl(WindowHandle host, const Rect& clientArea,
                                     BrowserEvents* events) override;
  bool queryWebBrowser(BrowserHandle control) override;
  WindowHandle controlWindow(BrowserHandle control) override;
  void putOffline(BrowserHandle control, std::int16_t variantBool) override;
  void putSilent(BrowserHandle control, std::int16_t variantBool) override;
  void execZoom(BrowserHandle control, std::int32_t level) override;
  void navigate(BrowserHandle control, const std::string& address) override;
  void releaseBrowser(BrowserHandle control) override;
  void destroyControl(BrowserHandle control) override;
  BrowserEvents* browserEvents = nullptr;
  WindowHandle browserView = 0;

 private:
  void record(const std::string& line) { log.push_back(line); }
  void destroyTree(WindowHandle window);
  bool destroyMenuTree(MenuHandle menu);
  // A new handle of `kind`; throws when the kind's range of 255 is used up.
  std::uintptr_t newHandle(HandleKind kind);
  // The next handle of each kind, indexed by HandleKind.
  std::array<std::uintptr_t, static_cast<std::size_t>(HandleKind::Count)> nextHandles_;
  Platform platform_;
  std::set<std::string> classes_;
  std::map<ModuleHandle, std::string> modules_;
  std::map<EntryPoint, std::string> entries_;
  std::map<BrowserHandle, WindowHandle> controls_;
  std::map<BrowserHandle, BrowserEvents*> controlEvents_;  // not owned
  std::set<MenuHandle> menus_;
  std::map<MenuHandle, std::vector<MenuHandle>> submenus_;  // the MF_POPUP items of each menu
  std::size_t getMessageCalls_ = 0;
  std::optional<std::int32_t> quitCode_;  // PostQuitMessage's code until GetMessageA takes it
  std::set<std::pair<WindowHandle, std::uint32_t>> trayIcons_;  // (window, id) of added icons
};

std::string hex(std::uintptr_t value);
// Menu rows as one line: "[flags:command:text,...]", a submenu's rows after its text.
std::string rowsText(const std::vector<MenuRow>& rows);

}  // namespace zorvik::fake
