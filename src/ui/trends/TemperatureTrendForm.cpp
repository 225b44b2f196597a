#include "ui/trends/TemperatureTrendForm.h"

#include "base/AtomicFile.h"
#include "ui/common/WindowPlacement.h"
#include "ui/files/BrowseForm.h"
#include "ui/trends/FanBandView.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

const QColor SensorColors[6] = {QColor(31, 119, 180),  QColor(255, 127, 14), QColor(44, 160, 44),
                                QColor(148, 103, 189), QColor(140, 86, 75),  QColor(23, 190, 207)};
// The plot shows at least this much time, so the first readings do not fill its width.
constexpr qint64 MinimumSpanMs = 60 * 1000;

}

TemperatureTrendForm::TemperatureTrendForm(SessionView core, const TemperatureHistory& history, ChooseFile chooseFile,
                                           QWidget* parent)
    : QWidget(parent), core_(core), history_(history), chooseFile_(std::move(chooseFile))
{
    setObjectName(QStringLiteral("TemperatureTrendForm"));
    setWindowFlags(Qt::Window);
    setWindowTitle(QString::fromLatin1(Title));
    if (!chooseFile_) {
        chooseFile_ = [core](QWidget* parentWindow, const QString& caption) {
            return BrowseForm::choose(core.prompt, parentWindow, caption);
        };
    }

    chart_ = new QChart;
    chart_->legend()->setAlignment(Qt::AlignRight);
    chart_->setMargins(QMargins(4, 4, 4, 4));
    timeAxis_ = new QDateTimeAxis(chart_);
    timeAxis_->setTitleText(QStringLiteral("Time"));
    timeAxis_->setFormat(QStringLiteral("HH:mm:ss"));
    timeAxis_->setTickCount(7);
    valueAxis_ = new QValueAxis(chart_);
    valueAxis_->setTitleText(QStringLiteral("\u00B0C"));
    valueAxis_->setLabelFormat(QStringLiteral("%.1f"));
    chart_->addAxis(timeAxis_, Qt::AlignBottom);
    chart_->addAxis(valueAxis_, Qt::AlignLeft);

    alarms_ = new QScatterSeries(chart_);
    alarms_->setName(QString::fromLatin1(AlarmSeriesName));
    alarms_->setColor(QColor(220, 0, 0));
    alarms_->setBorderColor(QColor(220, 0, 0));
    alarms_->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
    alarms_->setMarkerSize(10);
    chart_->addSeries(alarms_);
    alarms_->attachAxis(timeAxis_);
    alarms_->attachAxis(valueAxis_);

    view_ = new QChartView(chart_, this);
    view_->setObjectName(QStringLiteral("TrendChart"));
    view_->setAccessibleName(QStringLiteral("Temperatures of the six sensors against time"));
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setMinimumSize(640, 320);

    band_ = new FanBandView(history_, this);
    auto* bandCaption = new QLabel(QStringLiteral("Fans: green on, grey off, red failed"), this);
    bandCaption->setObjectName(QStringLiteral("LabelFanBand"));

    save_ = new QPushButton(QStringLiteral("Save as CSV\u2026"), this);
    save_->setObjectName(QStringLiteral("CommandSaveCsv"));
    connect(save_, &QPushButton::clicked, this, &TemperatureTrendForm::saveAsCsv);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CommandClose"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bandCaption, 1);
    buttons->addWidget(save_);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->addWidget(view_, 1);
    layout->addWidget(band_);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    resize(900, 520);

    connect(&history_, &TemperatureHistory::pointAdded, this, &TemperatureTrendForm::appendLast);
    connect(&history_, &TemperatureHistory::pointsReset, this, &TemperatureTrendForm::rebuild);
    connect(chart_, &QChart::plotAreaChanged, this, &TemperatureTrendForm::alignBand);
    rebuild();
}

void TemperatureTrendForm::rebuild()
{
    for (auto& sensor : segments_) {
        for (QLineSeries* series : std::as_const(sensor)) {
            chart_->removeSeries(series);
            delete series;
        }
        sensor.clear();
    }
    broken_.fill(true);
    alarms_->clear();
    anyValue_ = false;
    for (const TemperatureHistory::Point& point : history_.points())
        appendPoint(point);
    updateAxes();
}

void TemperatureTrendForm::appendLast()
{
    if (history_.points().empty())
        return;
    appendPoint(history_.points().back());
    updateAxes();
}

void TemperatureTrendForm::appendPoint(const TemperatureHistory::Point& point)
{
    const auto x = static_cast<qreal>(point.time.toMSecsSinceEpoch());
    if (point.startsSegment)
        broken_.fill(true);
    std::optional<double> highest;
    for (std::size_t s = 0; s < segments_.size(); ++s) {
        const std::optional<double>& value = point.temperatures[s];
        if (!value) {
            broken_[s] = true;  // a sensor that gave no number breaks its own line only
            continue;
        }
        if (broken_[s] || segments_[s].isEmpty()) {
            auto* series = new QLineSeries(chart_);
            series->setName(QStringLiteral("TS%1").arg(s));
            series->setColor(SensorColors[s]);
            chart_->addSeries(series);
            series->attachAxis(timeAxis_);
            series->attachAxis(valueAxis_);
            // One legend entry per sensor, however often its line breaks.
            if (!segments_[s].isEmpty()) {
                for (QLegendMarker* marker : chart_->legend()->markers(series))
                    marker->setVisible(false);
            }
            segments_[s].append(series);
            broken_[s] = false;
        }
        segments_[s].back()->append(x, *value);
        if (!anyValue_) {
            low_ = high_ = *value;
            anyValue_ = true;
        }
        low_ = std::min(low_, *value);
        high_ = std::max(high_, *value);
        if (!highest || *value > *highest)
            highest = value;
    }
    if (point.heatAlarm)
        alarms_->append(x, highest.value_or(anyValue_ ? high_ : 0.0));
}

void TemperatureTrendForm::updateAxes()
{
    const auto& points = history_.points();
    QDateTime from = QDateTime::currentDateTimeUtc();
    QDateTime to = from;
    if (!points.empty()) {
        from = points.front().time;
        to = points.back().time;
    }
    if (from.msecsTo(to) < MinimumSpanMs)
        to = from.addMSecs(MinimumSpanMs);
    timeAxis_->setFormat(from.msecsTo(to) > 12LL * 3600 * 1000 ? QStringLiteral("dd.MM HH:mm")
                                                               : QStringLiteral("HH:mm:ss"));
    timeAxis_->setRange(from.toLocalTime(), to.toLocalTime());
    const double low = anyValue_ ? low_ : 20.0;
    const double high = anyValue_ ? high_ : 40.0;
    valueAxis_->setRange(std::floor(low - 2.0), std::ceil(high + 2.0));
    valueAxis_->applyNiceNumbers();
    alignBand();
}

void TemperatureTrendForm::alignBand()
{
    const QRectF plot = chart_->plotArea();
    const QPoint origin = view_->mapTo(this, view_->mapFromScene(chart_->mapToScene(plot.topLeft())));
    const QPoint end = view_->mapTo(this, view_->mapFromScene(chart_->mapToScene(plot.topRight())));
    band_->setAxis(timeAxis_->min().toUTC(), timeAxis_->max().toUTC(), origin.x() - band_->x(), end.x() - band_->x());
}

void TemperatureTrendForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    QTimer::singleShot(0, this, &TemperatureTrendForm::alignBand);
}

void TemperatureTrendForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Placed like the program's other windows the first time; afterwards where the operator left it.
    if (!placed_) {
        placed_ = true;
        WindowPlacement::centreWithThirdAbove(*this);
    }
    QTimer::singleShot(0, this, &TemperatureTrendForm::alignBand);
}

void TemperatureTrendForm::saveAsCsv()
{
    const QString path = chooseFile_(this, QStringLiteral("Save as CSV"));
    if (path.isEmpty())
        return;
    QString error;
    if (!WriteFileAtomically(path, history_.csv(), &error))
        core_.prompt.ask(QStringLiteral("The trend could not be saved to ") + path + QStringLiteral(": ") + error,
                         PromptIcon::Exclamation, PromptButtons::Ok, QString::fromLatin1(Title));
}
