/*
 * Keeps a bounded, time-ordered series of temperature and fan readings for plotting and export.
 * add() appends a point, drops those older than the span and, once enough unthinned points have
 * gathered, lets thin() merge the older ones by stretches of time. The deque thus has a thinned
 * front, counted by thinned_, and a recent tail at full detail; whatever removes points from the
 * front must lower that count too. Breaks in the series are carried by startsSegment on the point
 * after the gap.
 */
#include "engine/trends/TemperatureHistory.h"

#include <algorithm>

namespace {

// Empty only when both are empty: a missing sensor value never hides a measured one.
std::optional<double> warmer(const std::optional<double>& a, const std::optional<double>& b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return std::max(*a, *b);
}

// What one point made of two says of the fans: a failure outlasts the state beside it.
TemperatureHistory::Fans mergedFans(TemperatureHistory::Fans older, TemperatureHistory::Fans newer)
{
    using Fans = TemperatureHistory::Fans;
    if (older == Fans::Failed || newer == Fans::Failed)
        return Fans::Failed;
    // The newer state wins unless it is unknown, so On followed by Unknown stays On.
    return newer == Fans::Unknown ? older : newer;
}

}

// The minimum of 16 keeps the divisor of bucketMs_ positive: 16 gives recent_ 4, batch_ 1 and 16 -
// 4 - 1 - 2 = 9 buckets over the span. bucketMs_ must stay declared after the three members it is
// computed from.
TemperatureHistory::TemperatureHistory(Clock clock, int capacity, QObject* parent)
    : QObject(parent), clock_(std::move(clock)), capacity_(std::max(capacity, 16)), recent_(capacity_ / 4),
      batch_(std::max(1, capacity_ / 32)), bucketMs_(SpanMs / (capacity_ - recent_ - batch_ - 2))
{
    if (!clock_)
        clock_ = [] { return QDateTime::currentDateTimeUtc(); };
}

// The order sets the precedence: a failed fan outranks the on/off state, and a failure flag that
// was not reported counts as no failure.
TemperatureHistory::Fans TemperatureHistory::fansOf(const ChassisReading& reading)
{
    if (reading.noFans)
        return Fans::NotFitted;
    if (!reading.fansAnswered)
        return Fans::Unknown;
    if (reading.fan1Failed.value_or(false) || reading.fan2Failed.value_or(false))
        return Fans::Failed;
    if (reading.fansOn)
        return *reading.fansOn ? Fans::On : Fans::Off;
    return Fans::Unknown;
}

void TemperatureHistory::add(const ChassisReading& reading)
{
    Point point;
    point.time = reading.time.isValid() ? reading.time.toUTC() : clock_();
    point.temperatures = reading.temperatures;
    point.heatAlarm = reading.heatAlarm.value_or(false);
    point.fans = fansOf(reading);
    bool reset = false;
    if (!points_.empty()) {
        const qint64 silence = points_.back().time.msecsTo(point.time);
        // A clock set back: the plot's time runs one way only, so the old points go.
        if (silence < 0) {
            points_.clear();
            thinned_ = 0;
            reset = true;
        } else {
            point.startsSegment = gapPending_ || silence > DefaultSilenceMs;
        }
    }
    gapPending_ = false;
    points_.push_back(point);

    // dropOld() stands on the left so that it runs even when `reset` is already true; the other
    // way round, || would skip it.
    reset = dropOld(clock_()) || reset;
    // Waiting for a whole batch saves thinning at every reading. With capacity 16, the sixth
    // unthinned point exceeds 4 + 1, and thin() then folds the oldest two of them.
    if (size() - thinned_ > recent_ + batch_) {
        thin();
        reset = true;
    }
    // Breaks everywhere leave nothing to thin: the oldest go, so the bound holds anyway.
    while (size() > capacity_) {
        points_.pop_front();
        thinned_ = std::max(0, thinned_ - 1);
        points_.front().startsSegment = false;
        reset = true;
    }
    // pointAdded means that the new point was appended and nothing else changed; any removal or
    // merging is announced as pointsReset instead.
    if (reset)
        emit pointsReset();
    else
        emit pointAdded();
}

void TemperatureHistory::markGap()
{
    // Only noted here: the next add() turns it into a break. With no points there is nothing to
    // break from.
    if (!points_.empty())
        gapPending_ = true;
}

void TemperatureHistory::clear()
{
    points_.clear();
    thinned_ = 0;
    gapPending_ = false;
    emit pointsReset();
}

bool TemperatureHistory::dropOld(const QDateTime& now)
{
    const QDateTime oldest = now.addMSecs(-SpanMs);
    bool dropped = false;
    // Points are in time order, so the search can end at the first one young enough; a point
    // exactly at the limit stays.
    while (!points_.empty() && points_.front().time < oldest) {
        points_.pop_front();
        thinned_ = std::max(0, thinned_ - 1);
        dropped = true;
    }
    if (dropped && !points_.empty())
        points_.front().startsSegment = false;
    return dropped;
}

// Rebuilds the deque from the thinned front, the points between it and the recent tail, and the
// tail unchanged. A merged point keeps the time of its first reading, the highest temperature of
// each sensor and any heat alarm, so peaks survive. Folding can continue into the last point of an
// earlier pass when both fall in the same bucket.
void TemperatureHistory::thin()
{
    const std::size_t fold = points_.size() - static_cast<std::size_t>(thinned_) - static_cast<std::size_t>(recent_);
    std::deque<Point> kept(points_.begin(), points_.begin() + thinned_);
    for (std::size_t i = static_cast<std::size_t>(thinned_); i < static_cast<std::size_t>(thinned_) + fold; ++i) {
        const Point& point = points_[i];
        // One point per stretch of time; a break is never thinned away.
        if (!kept.empty() && !point.startsSegment && bucketOf(kept.back().time) == bucketOf(point.time)) {
            Point& into = kept.back();
            for (std::size_t s = 0; s < into.temperatures.size(); ++s)
                into.temperatures[s] = warmer(into.temperatures[s], point.temperatures[s]);
            into.heatAlarm = into.heatAlarm || point.heatAlarm;
            into.fans = mergedFans(into.fans, point.fans);
        } else {
            kept.push_back(point);
        }
    }
    thinned_ = static_cast<int>(kept.size());
    kept.insert(kept.end(), points_.end() - recent_, points_.end());
    points_ = std::move(kept);
}

// Each point's state lasts until the next point, and equal neighbours are joined: On at 0 s, On at
// 10 s and Off at 20 s give On from 0 to 20 and an Off span of zero length at 20.
QVector<TemperatureHistory::FanSpan> TemperatureHistory::fanSpans() const
{
    QVector<FanSpan> spans;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const Point& point = points_[i];
        const bool last = i + 1 == points_.size();
        const bool breakAfter = !last && points_[i + 1].startsSegment;
        // The last point of a stretch holds its state up to itself only.
        const QDateTime to = (last || breakAfter) ? point.time : points_[i + 1].time;
        if (!spans.isEmpty() && !point.startsSegment && spans.back().fans == point.fans
            && spans.back().to == point.time) {
            spans.back().to = to;
            continue;
        }
        spans.append({point.time, to, point.fans});
    }
    return spans;
}

QByteArray TemperatureHistory::csv() const
{
    QByteArray out = "Time,TS0,TS1,TS2,TS3,TS4,TS5\r\n";
    for (const Point& point : points_) {
        out += point.time.toString(Qt::ISODateWithMs).toLatin1();
        for (const auto& t : point.temperatures) {
            out += ',';
            // A missing value leaves its field empty but keeps the comma, so later sensors stay in
            // their columns.
            if (t)
                out += QByteArray::number(*t, 'f', 2);
        }
        out += "\r\n";
    }
    return out;
}
