/*
 * Arranges the status grid, the fan grid and the history in titled boxes, each view built on its
 * own object in the core. The views are created without a parent and become children of their
 * boxes through the layouts.
 */
#include "ui/ChassisOverview.h"

#include "engine/AppCore.h"
#include "ui/FanGridView.h"
#include "ui/HistoryView.h"
#include "ui/StatusGridView.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

ChassisOverview::ChassisOverview(AppCore& core, QWidget* parent)
    : QWidget(parent),
      statusGrid_(new StatusGridView(core.statusGrid)),
      fanGrid_(new FanGridView(core.fanGrid)),
      history_(new HistoryView(core.history))
{
    auto* statusBox = new QGroupBox(tr("Switch status"));
    auto* statusLayout = new QVBoxLayout(statusBox);
    statusLayout->addWidget(statusGrid_);

    auto* fanBox = new QGroupBox(tr("Temperature and fans"));
    auto* fanLayout = new QVBoxLayout(fanBox);
    fanLayout->addWidget(fanGrid_);
    // Room for four text lines with 6 pixels extra each, plus 6: a 16 pixel font gives 94. The
    // history takes the remaining height.
    fanGrid_->setFixedHeight(4 * (fanGrid_->fontMetrics().height() + 6) + 6);

    auto* historyBox = new QGroupBox(tr("History"));
    auto* historyLayout = new QVBoxLayout(historyBox);
    historyLayout->addWidget(history_);

    auto* side = new QVBoxLayout;
    side->addWidget(fanBox);
    side->addWidget(historyBox, 1);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(statusBox, 3);
    layout->addLayout(side, 2);
}
