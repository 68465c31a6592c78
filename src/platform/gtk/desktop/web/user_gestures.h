#pragma once
// What the user's own input allows a page to do outside its view. A page is untrusted: it may
// hand an address to the desktop or ask to save a file only right after the user pressed a mouse
// button or a key in the view, and only once for each press, so that a script can neither act on
// its own (on load, from a timer, by a scripted click) nor turn one click into a stream of
// hand-offs. GUI-free, so that the counting is tested on a table of events.

namespace zorvik::gtk {

class UserGestures {
 public:
  // A button or key press in the view: allows one more action. Presses do not add up: ten clicks
  // followed by a script's ten requests allow one.
  void press() { unspent_ = true; }
  // True, once, when a press is unspent; spends it.
  bool take() {
    const bool allowed = unspent_;
    unspent_ = false;
    return allowed;
  }

 private:
  bool unspent_ = false;
};

}  // namespace zorvik::gtk
