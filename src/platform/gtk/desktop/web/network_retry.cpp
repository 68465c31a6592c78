/*
 * Turns GIO network-monitor signals and a repeating GLib timeout into calls of one retry callback.
 * The monitor handlers stay connected for the object's whole life, but networkAvailable() ignores
 * them unless a timer source is set, so arm() and disarm() alone decide whether anything is
 * retried.
 */
#include "platform/gtk/desktop/web/network_retry.h"

#include <utility>

namespace zorvik::gtk {

NetworkRetry::NetworkRetry(std::function<void()> retry, std::chrono::milliseconds interval)
    : retry_(std::move(retry)), interval_(interval), monitor_(g_network_monitor_get_default()) {
  // Without a monitor only the timer retries; the handler ids stay zero, so the destructor
  // disconnects nothing.
  if (monitor_ != nullptr) {
    changedHandler_ = g_signal_connect(monitor_, "network-changed",
                                       G_CALLBACK(&NetworkRetry::onNetworkChanged), this);
    availableHandler_ = g_signal_connect(monitor_, "notify::network-available",
                                         G_CALLBACK(&NetworkRetry::onAvailableNotified), this);
  }
}

NetworkRetry::~NetworkRetry() {
  disarm();
  if (changedHandler_ != 0) g_signal_handler_disconnect(monitor_, changedHandler_);
  if (availableHandler_ != 0) g_signal_handler_disconnect(monitor_, availableHandler_);
}

void NetworkRetry::arm() {
  // Removing the previous source first keeps at most one timer running.
  disarm();
  timer_ = g_timeout_add(static_cast<guint>(interval_.count()), &NetworkRetry::onTimer, this);
}

void NetworkRetry::disarm() {
  if (timer_ != 0) g_source_remove(timer_);
  timer_ = 0;
}

void NetworkRetry::onNetworkChanged(GNetworkMonitor*, gboolean available, gpointer self) {
  // The monitor reports every change of routes; only one that leaves the network usable is
  // worth a new attempt.
  if (available) static_cast<NetworkRetry*>(self)->networkAvailable();
}

void NetworkRetry::onAvailableNotified(GObject* monitor, GParamSpec*, gpointer self) {
  if (g_network_monitor_get_network_available(G_NETWORK_MONITOR(monitor))) {
    static_cast<NetworkRetry*>(self)->networkAvailable();
  }
}

void NetworkRetry::networkAvailable() {
  if (!armed()) return;
  arm();  // the timed retry counts from this one
  retry_();
}

gboolean NetworkRetry::onTimer(gpointer self) {
  auto* retry = static_cast<NetworkRetry*>(self);
  retry->retry_();
  // Keeps the timeout repeating every interval until disarm() removes the source.
  return G_SOURCE_CONTINUE;
}

}  // namespace zorvik::gtk
