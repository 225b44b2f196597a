#pragma once

#include <QObject>

class QSocketNotifier;

// SIGINT and SIGTERM as the operator's "Stop": while an instance lives they no longer end the
// process. The handler only notes the signal and writes one byte to a pipe; the event loop,
// which the sequence waits let run, reads it and emits requested().
class StopSignals : public QObject {
    Q_OBJECT
public:
    StopSignals();
    ~StopSignals() override;
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Whether a signal has come, whether or not the event loop has seen it yet.
    bool received() const;

signals:
    void requested();

private:
    void readPipe();
    QSocketNotifier* notifier_ = nullptr;
};
