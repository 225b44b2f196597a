#pragma once

// The application's wait cursor while a window waits for the chassis. It follows the window's
// busy state and is taken back when its owner goes, so a window closed or destroyed while busy
// never leaves the wait cursor behind.
class WaitCursor {
public:
    WaitCursor() = default;
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void show(bool waiting);
    bool shown() const { return shown_; }

private:
    bool shown_ = false;
};
