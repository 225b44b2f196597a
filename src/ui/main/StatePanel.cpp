#include "ui/main/StatePanel.h"

#include "engine/SwitchPanelRules.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

const QColor StatePanel::HighlightColor{0xC0, 0xFF, 0xC0};
const QColor StatePanel::MarkFrameColor{0x1B, 0x5E, 0x20};

StatePanel::StatePanel(const StatePanelLayout& shape, QWidget* parent) : QFrame(parent), shape_(shape)
{
    setObjectName(QString::fromLatin1(shape.frameName));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    for (int state = shape.lowestState; state <= shape.highestState; ++state) {
        const int element = SwitchPanelRules::elementOfState(shape, state);
        auto* button = new QPushButton(QString::number(state), this);
        button->setObjectName(QStringLiteral("SCommand_%1").arg(element));
        button->setFixedSize(30, 24);
        connect(button, &QPushButton::clicked, this, [this, element] { emit stateClicked(element); });
        button->installEventFilter(this);
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(shape.labelArray)).arg(state));
        label->setMinimumWidth(110);
        const int row = state - shape.lowestState;
        grid->addWidget(button, row, 0);
        grid->addWidget(label, row, 1);
        buttons_.insert(element, button);
        labels_.insert(state, label);
    }
    hide();
}

void StatePanel::setPortLabel(int state, const QString& text)
{
    if (QLabel* label = labels_.value(state))
        label->setText(text);
}

void StatePanel::highlight(std::optional<int> element)
{
    // One style sheet carries the whole mark. A palette set beside it would come
    // back when the sheet is cleared (the style sheet restores the palette it
    // found), leaving the state of the slot the panel was open for before marked.
    static const QString mark = QStringLiteral("QPushButton { background-color: %1; font-weight: bold;"
                                               " border: 2px solid %2; border-radius: 3px; }")
                                    .arg(HighlightColor.name(), MarkFrameColor.name());
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it) {
        QPushButton* button = it.value();
        const bool current = element && *element == it.key();
        button->setProperty("highlighted", current);
        button->setStyleSheet(current ? mark : QString());
    }
}

void StatePanel::focusFirstButton()
{
    if (QPushButton* button = buttons_.value(shape_.focusElement))
        button->setFocus();
}

bool StatePanel::eventFilter(QObject* watched, QEvent* event)
{
    // Outside a dialog a push button answers only the space bar; here Enter chooses the focused state too.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button && (key == Qt::Key_Return || key == Qt::Key_Enter) && buttons_.key(button, -1) >= 0) {
            button->click();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
