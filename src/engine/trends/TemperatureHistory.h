#pragma once

#include "engine/ChassisReading.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVector>

#include <array>
#include <deque>
#include <functional>
#include <optional>

// The poll's temperatures, heat alarm and fans over the session, for the trend window: up to a day,
// in bounded memory. The latest readings keep their full resolution; older ones are thinned to one
// point per equal stretch of time (the warmer value of each sensor, any alarm or fan failure kept),
// so the whole day fits the capacity; points older than the span go.
class TemperatureHistory : public QObject {
    Q_OBJECT
public:
    enum class Fans { Unknown, On, Off, Failed, NotFitted };

    struct Point {
        QDateTime time;  // UTC
        std::array<std::optional<double>, 6> temperatures;
        bool heatAlarm = false;
        Fans fans = Fans::Unknown;
        // The chassis was lost (or no reading came for a long while) before this point: the plot
        // breaks here rather than drawing a line across the loss.
        bool startsSegment = false;
    };

    // A stretch of time the fans spent in one state, up to the next point or a break.
    struct FanSpan {
        QDateTime from;
        QDateTime to;
        Fans fans;
    };

    static constexpr qint64 SpanMs = 24LL * 60 * 60 * 1000;
    static constexpr int DefaultCapacity = 2880;
    // A silence longer than this between two readings breaks the plot as a loss does.
    static constexpr qint64 DefaultSilenceMs = 10 * 1000;

    using Clock = std::function<QDateTime()>;

    // `clock` says what "now" is when old points are dropped (tests give their own).
    explicit TemperatureHistory(Clock clock = {}, int capacity = DefaultCapacity, QObject* parent = nullptr);

    void add(const ChassisReading& reading);
    // The chassis is gone: the next reading starts a new stretch of the plot.
    void markGap();
    void clear();

    const std::deque<Point>& points() const { return points_; }
    int size() const { return static_cast<int>(points_.size()); }
    int capacity() const { return capacity_; }

    QVector<FanSpan> fanSpans() const;
    // Time (ISO 8601, UTC) and the six sensors, one line per point; an empty field for a sensor
    // that gave no number.
    QByteArray csv() const;

    static Fans fansOf(const ChassisReading& reading);

signals:
    // A point was appended and nothing else changed.
    void pointAdded();
    // Points were dropped, thinned or cleared: whatever shows them starts again.
    void pointsReset();

private:
    bool dropOld(const QDateTime& now);
    // The oldest full-resolution points beyond the recent ones, folded into the thinned part.
    void thin();
    qint64 bucketOf(const QDateTime& time) const { return time.toMSecsSinceEpoch() / bucketMs_; }

    Clock clock_;
    int capacity_;
    int recent_;  // points kept at full resolution
    int batch_;   // how many more gather before they are thinned (one redraw for many)
    qint64 bucketMs_;
    int thinned_ = 0;  // the points at the front that are already thinned
    std::deque<Point> points_;
    bool gapPending_ = false;
};
