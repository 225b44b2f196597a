/*
 * Holds the grid's content and works out its column widths; replacing it, clearing it or changing
 * the last-known flag emits one signal for the whole grid.
 */
#include "model/FanGridModel.h"

#include <cmath>

namespace {
constexpr int TwipsPerPixel = 15;
}

QVector<int> FanGridModel::columnWidthsPx(int gridWidthPx) const
{
    QVector<int> widths;
    const double gridTwips = gridWidthPx * TwipsPerPixel;
    for (int c = 0; c < layout_.columns; ++c) {
        const double share = c < layout_.columnShares.size() ? layout_.columnShares.at(c) : 0.0;
        const int extra = c < layout_.columnExtraTwips.size() ? layout_.columnExtraTwips.at(c) : 0;
        // At 400 pixels the grid has 6000 twips; a share of 0.25 with an extra of -150 gives 1350
        // twips, or 90 pixels. A negative result becomes width 0.
        const double twips = gridTwips * share + extra;
        widths.append(qMax(0, static_cast<int>(std::lround(twips / TwipsPerPixel))));
    }
    return widths;
}

void FanGridModel::show(Layout layout, QVector<QVector<FanGridCell>> cells)
{
    layout_ = std::move(layout);
    cells_ = std::move(cells);
    // Shown now, so read from the chassis in use: a chassis chosen again after a loss is no longer greyed.
    lastKnown_ = false;
    emit changed();
}

void FanGridModel::setLastKnown(bool lastKnown)
{
    if (lastKnown_ == lastKnown)
        return;
    lastKnown_ = lastKnown;
    emit changed();
}

void FanGridModel::clear()
{
    layout_ = {};
    cells_.clear();
    lastKnown_ = false;
    emit changed();
}
