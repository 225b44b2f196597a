#pragma once

#include <QObject>
#include <QString>

// What the operator's chassis is doing, for the windows to show: busy while an exchange
// on the main link or a status refresh runs (the windows hold back whatever would start
// another one), a text that says what is under way ("Reading switch status 7 of 24..."),
// why the last status refresh could not read the switches, if it could not, and whether the
// operator has asked the refresh under way to stop.
class ChassisActivity : public QObject {
    Q_OBJECT
public:
    // Marks the activity busy for its lifetime; scopes nest, the outermost text is shown
    // unless an inner scope sets its own.
    class Scope {
    public:
        Scope(ChassisActivity& activity, const QString& text);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        void setText(const QString& text);

    private:
        ChassisActivity& activity_;
        QString previousText_;
    };

    bool busy() const { return depth_ > 0; }
    // Empty while idle.
    const QString& text() const { return text_; }

    // Slot `done` of `count` has been read (0 when a refresh begins).
    void reportRefreshProgress(int done, int count);
    int refreshDone() const { return refreshDone_; }
    int refreshCount() const { return refreshCount_; }

    // Why the last status refresh read nothing or not every slot; empty when it read them all.
    const QString& refreshProblem() const { return refreshProblem_; }
    void setRefreshProblem(const QString& problem);

    // A status refresh is under way; the operator may ask it to stop. The refresh looks at the
    // request between two exchanges, so the exchange under way always ends first.
    bool refreshRunning() const { return refreshRunning_; }
    void setRefreshRunning(bool running);
    // Does nothing unless a refresh is running; a new refresh starts without a request.
    void requestRefreshCancel();
    bool refreshCancelRequested() const { return cancelRequested_; }
    // The last refresh that ended was stopped by the operator's request.
    bool lastRefreshCancelled() const { return lastCancelled_; }

signals:
    void busyChanged(bool busy);
    void textChanged(const QString& text);
    void refreshProgress(int done, int count);
    void refreshProblemChanged(const QString& problem);
    void refreshRunningChanged(bool running);
    void refreshCancelRequestedChanged(bool requested);

private:
    void setText(const QString& text);

    int depth_ = 0;
    QString text_;
    int refreshDone_ = 0;
    int refreshCount_ = 0;
    QString refreshProblem_;
    bool refreshRunning_ = false;
    bool cancelRequested_ = false;
    bool lastCancelled_ = false;
};
