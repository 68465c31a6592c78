#pragma once
// What a view does when its web process ends without being asked to (a crash, a kill, the
// memory limit): it loads its page again by itself, at most ReloadBudget::MaxReloads times in
// ReloadBudget::Period, so that a page that brings the process down each time does not keep the
// machine busy. Beyond that it shows the program's error page and stays there until the user
// reloads (the page's context menu) or restarts the program. GUI thread only.
#include <webkit2/webkit2.h>

#include <chrono>
#include <deque>
#include <string>

namespace zorvik::gtk {

// The automatic reloads allowed: a sliding window over the last Period.
class ReloadBudget {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int MaxReloads = 3;
  static constexpr std::chrono::seconds Period{60};

  // True, and the reload counted, when fewer than MaxReloads were taken in the Period up to
  // `now`.
  bool take(Clock::time_point now);

 private:
  std::deque<Clock::time_point> taken_;  // at most MaxReloads, oldest first
};

class WebProcessRecovery {
 public:
  // `view` (not owned) must outlive this object; `errorPage` is the UTF-8 HTML to show once the
  // budget is spent.
  WebProcessRecovery(WebKitWebView* view, std::string errorPage);
  ~WebProcessRecovery();
  WebProcessRecovery(const WebProcessRecovery&) = delete;
  WebProcessRecovery& operator=(const WebProcessRecovery&) = delete;

 private:
  static void onTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                           gpointer self);
  static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  void reload();

  WebKitWebView* view_;
  std::string errorPage_;
  ReloadBudget budget_;
  bool errorPageShown_ = false;    // from showing it until another page is committed
  bool errorPageLoading_ = false;  // its own commit is still to come
};

}  // namespace zorvik::gtk
