// The signals that ask a program in its window to end: SIGINT (the
// terminal's Ctrl+C), SIGTERM, and SIGHUP (its terminal went away). The
// window ends the program on one at its next wait point, as it ends it when
// the window is closed, so that the machine is torn down on the way out;
// the program's status is then 128 + the signal's number.
#pragma once

namespace pc {

// Catches the three signals while it lives (one at a time), and gives the
// earlier handlers back at its end.
class EndSignals {
 public:
  EndSignals();
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // The first of the signals that came, or 0.
  int Pending() const;
  // Turns readable when one comes: a wait that includes it ends then.
  int WakeFd() const { return wake_[0]; }

 private:
  int wake_[2] = {-1, -1};
};

}  // namespace pc
