#pragma once

// How the core ends the application; tests record the request instead.
class ApplicationExit {
public:
    virtual ~ApplicationExit() = default;
    virtual void endApplication(int code) = 0;
    bool requested() const { return requested_; }
    int code() const { return code_; }

protected:
    void record(int code) { requested_ = true; code_ = code; }

private:
    bool requested_ = false;
    int code_ = 0;
};

// Ends the running event loop, or marks the end when none runs yet so that
// main() returns before entering it.
class EventLoopExit final : public ApplicationExit {
public:
    void endApplication(int code) override;
};
