/*
 * Keeps the busy depth, the shown text and the refresh state, and signals their changes. Nested
 * scopes share one counter, so busyChanged fires only on the outermost entry and exit. A cancel
 * request is just a flag, raised while a refresh runs and cleared by setRefreshRunning.
 */
#include "engine/ChassisActivity.h"

// An inner scope's `text` is not shown; it saves the current text for its destructor to restore,
// so scopes must end in reverse order.
ChassisActivity::Scope::Scope(ChassisActivity& activity, const QString& text)
    : activity_(activity), previousText_(activity.text_)
{
    if (activity_.depth_++ == 0) {
        activity_.setText(text);
        emit activity_.busyChanged(true);
    }
}

ChassisActivity::Scope::~Scope()
{
    if (--activity_.depth_ == 0) {
        activity_.setText({});
        emit activity_.busyChanged(false);
    } else {
        activity_.setText(previousText_);
    }
}

void ChassisActivity::Scope::setText(const QString& text)
{
    activity_.setText(text);
}

void ChassisActivity::reportRefreshProgress(int done, int count)
{
    refreshDone_ = done;
    refreshCount_ = count;
    emit refreshProgress(done, count);
}

void ChassisActivity::setRefreshProblem(const QString& problem)
{
    if (refreshProblem_ == problem)
        return;
    refreshProblem_ = problem;
    emit refreshProblemChanged(problem);
}

void ChassisActivity::setRefreshRunning(bool running)
{
    // Worked out first, since both flags it reads may change below; starting a refresh resets it
    // to false.
    lastCancelled_ = !running && refreshRunning_ && cancelRequested_;
    if (cancelRequested_) {
        cancelRequested_ = false;
        emit refreshCancelRequestedChanged(false);
    }
    if (refreshRunning_ == running)
        return;
    refreshRunning_ = running;
    emit refreshRunningChanged(running);
}

void ChassisActivity::requestRefreshCancel()
{
    if (!refreshRunning_ || cancelRequested_)
        return;
    cancelRequested_ = true;
    emit refreshCancelRequestedChanged(true);
}

void ChassisActivity::setText(const QString& text)
{
    if (text_ == text)
        return;
    text_ = text;
    emit textChanged(text);
}
