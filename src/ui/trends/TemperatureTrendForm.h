#pragma once

#include "engine/service/SessionView.h"
#include "engine/trends/TemperatureHistory.h"

#include <QWidget>

#include <array>
#include <functional>

class FanBandView;
class QChart;
class QChartView;
class QDateTimeAxis;
class QLineSeries;
class QPushButton;
class QScatterSeries;
class QValueAxis;

// "Temperature Trend": the six sensors against time for the session, the heat alarm's moments
// marked and the fans' state as a band under the plot. Not modal; it follows the history live.
class TemperatureTrendForm : public QWidget {
    Q_OBJECT
public:
    // The file chooser, captioned by the caller: the chosen full path, or "" when cancelled.
    using ChooseFile = std::function<QString(QWidget* parent, const QString& caption)>;

    static constexpr const char* Title = "Temperature Trend";
    static constexpr const char* AlarmSeriesName = "Heat alarm";

    // `chooseFile` left empty: the application's own file chooser.
    TemperatureTrendForm(SessionView core, const TemperatureHistory& history, ChooseFile chooseFile = {},
                         QWidget* parent = nullptr);

    QChart* chart() const { return chart_; }
    // The plotted stretches of sensor `sensor` (0 .. 5), oldest first: a break in the plot starts
    // another one.
    QList<QLineSeries*> sensorSegments(int sensor) const { return segments_.at(static_cast<std::size_t>(sensor)); }
    QScatterSeries* alarmMarks() const { return alarms_; }

    // "Save as CSV…".
    void saveAsCsv();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void appendLast();
    void appendPoint(const TemperatureHistory::Point& point);
    void updateAxes();
    void alignBand();

    SessionView core_;
    const TemperatureHistory& history_;
    ChooseFile chooseFile_;
    QChart* chart_;
    QChartView* view_;
    QDateTimeAxis* timeAxis_;
    QValueAxis* valueAxis_;
    QScatterSeries* alarms_;
    FanBandView* band_;
    QPushButton* save_;
    std::array<QList<QLineSeries*>, 6> segments_;
    std::array<bool, 6> broken_{};  // the sensor's line ends before its next value
    double low_ = 0;
    double high_ = 0;
    bool anyValue_ = false;
    bool placed_ = false;
};
