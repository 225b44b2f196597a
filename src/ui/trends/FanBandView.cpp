#include "ui/trends/FanBandView.h"

#include <QPaintEvent>
#include <QPainter>

FanBandView::FanBandView(const TemperatureHistory& history, QWidget* parent) : QWidget(parent), history_(history)
{
    setObjectName(QStringLiteral("FanBand"));
    setAccessibleName(QStringLiteral("Fans state over time"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QColor FanBandView::colorOf(TemperatureHistory::Fans fans)
{
    switch (fans) {
    case TemperatureHistory::Fans::On: return QColor(0, 160, 0);
    case TemperatureHistory::Fans::Off: return QColor(150, 150, 150);
    case TemperatureHistory::Fans::Failed: return QColor(220, 0, 0);
    case TemperatureHistory::Fans::Unknown:
    case TemperatureHistory::Fans::NotFitted: break;
    }
    return {};
}

QSize FanBandView::sizeHint() const
{
    return {100, fontMetrics().height()};
}

void FanBandView::setAxis(const QDateTime& from, const QDateTime& to, qreal left, qreal right)
{
    from_ = from;
    to_ = to;
    left_ = left;
    right_ = right;
    update();
}

void FanBandView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qint64 range = from_.isValid() && to_.isValid() ? from_.msecsTo(to_) : 0;
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(QRectF(left_, 0, right_ - left_, height() - 1));
    if (range <= 0 || right_ <= left_)
        return;
    const auto x = [&](const QDateTime& t) {
        const qreal share = static_cast<qreal>(from_.msecsTo(t)) / static_cast<qreal>(range);
        return left_ + std::clamp(share, 0.0, 1.0) * (right_ - left_);
    };
    for (const TemperatureHistory::FanSpan& span : history_.fanSpans()) {
        const QColor color = colorOf(span.fans);
        if (!color.isValid())
            continue;
        // A single reading still shows as a sliver.
        const qreal from = x(span.from);
        const qreal width = std::max<qreal>(1.0, x(span.to) - from);
        painter.fillRect(QRectF(from, 1, width, height() - 2), color);
    }
}
