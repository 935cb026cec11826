#pragma once
// A settings file that cannot be written (a full disk, a read-only mount,
// a refused link) loses the user's options and snapshot, and the log,
// which might say so, likely cannot be written either. The user is told on
// the terminal and in the window once a run, and the mixer goes on; at the
// end, a last save that fails is told on the terminal again.

#include <string>

class QWidget;

class SaveFailureNotice {
public:
    // One failed save; text says which file and why. ending: the program
    // is on its way out, and the window is no place to tell it.
    void Report(const std::string& text, bool ending, QWidget* window);

private:
    bool toldInRun_ = false;
    bool toldAtEnd_ = false;
};
