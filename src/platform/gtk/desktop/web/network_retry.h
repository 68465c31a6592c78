#pragma once
// Calls back when it is time to try a failed page again: when GIO's network monitor reports the
// network available again, and on a timer, while armed. GUI thread only.
//
// GIO's monitors report in two ways: the netlink one emits network-changed on every change of
// routes; the NetworkManager one (GIO_USE_NETWORK_MONITOR=networkmanager, or where netlink is
// unavailable) only notifies network-available when the manager's state changes. Both count.
#include <gio/gio.h>

#include <chrono>
#include <functional>

namespace zorvik::gtk {

class NetworkRetry {
 public:
  // Never more often than this on the timer: a page that is down stays quiet, and the site is
  // not asked every few seconds by every client that cannot reach it.
  static constexpr std::chrono::seconds DefaultInterval{60};

  // `retry` is called on the GUI thread, only while armed; it outlives this object.
  explicit NetworkRetry(std::function<void()> retry,
                        std::chrono::milliseconds interval = DefaultInterval);
  ~NetworkRetry();
  NetworkRetry(const NetworkRetry&) = delete;
  NetworkRetry& operator=(const NetworkRetry&) = delete;

  // Armed: the timer runs (restarted from now) and network changes count. Each call restarts
  // the timer, so that a retry made for another reason is not followed at once by a timed one.
  void arm();
  void disarm();
  bool armed() const { return timer_ != 0; }

 private:
  static void onNetworkChanged(GNetworkMonitor* monitor, gboolean available, gpointer self);
  static void onAvailableNotified(GObject* monitor, GParamSpec*, gpointer self);
  void networkAvailable();
  static gboolean onTimer(gpointer self);

  std::function<void()> retry_;
  std::chrono::milliseconds interval_;
  // GIO's process-wide monitor (not owned); the handler is disconnected in the destructor.
  GNetworkMonitor* monitor_ = nullptr;
  gulong changedHandler_ = 0;
  gulong availableHandler_ = 0;
  guint timer_ = 0;  // the GLib source id while armed, removed by disarm()
};

}  // namespace zorvik::gtk
