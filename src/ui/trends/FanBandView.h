#pragma once

#include "engine/trends/TemperatureHistory.h"

#include <QWidget>

// The fans' state as a coloured band under the trend plot, on the plot's time axis: green on,
// grey off, red failed; nothing where the state is unknown or the plot breaks.
class FanBandView : public QWidget {
    Q_OBJECT
public:
    explicit FanBandView(const TemperatureHistory& history, QWidget* parent = nullptr);

    // The plot's time range and the left and right edges of its plot area, in this widget's x.
    void setAxis(const QDateTime& from, const QDateTime& to, qreal left, qreal right);

    static QColor colorOf(TemperatureHistory::Fans fans);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TemperatureHistory& history_;
    QDateTime from_;
    QDateTime to_;
    qreal left_ = 0;
    qreal right_ = 0;
};
