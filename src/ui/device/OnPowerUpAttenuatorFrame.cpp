/*
 * Shows one attenuator's power-up choice as three radio buttons and a text box, and turns it back
 * into a PowerUpAttenuator. The button ids are the PowerUpMode values themselves, so setLine() and
 * line() convert by cast and need no lookup table. The value travels as text in both directions
 * and is not parsed or range-checked here.
 */
#include "ui/device/OnPowerUpAttenuatorFrame.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {
constexpr int ValueBoxLength = 5;

struct ModeOption {
    const char* name;
    const char* caption;
    PowerUpMode mode;
};
constexpr ModeOption ModeOptions[] = {
    {"Option1", " Restore last Attenuation", PowerUpMode::RestoreLast},
    {"Option2", "Set Max. Attenuation", PowerUpMode::Maximum},
    {"Option3", "Set Attenuation Value:", PowerUpMode::FixedValue},
};
}

OnPowerUpAttenuatorFrame::OnPowerUpAttenuatorFrame(int item, const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), modes_(new QButtonGroup(this)), value_(new QLineEdit(this))
{
    const QString suffix = QStringLiteral("_%1").arg(item);
    setObjectName(QStringLiteral("Frame1") + suffix);
    auto* row = new QHBoxLayout(this);
    for (const ModeOption& option : ModeOptions) {
        auto* button = new QRadioButton(QString::fromLatin1(option.caption), this);
        button->setObjectName(QString::fromLatin1(option.name) + suffix);
        // Ids must not be negative: QButtonGroup replaces -1 with an id of its own, and line()
        // reads a negative id as no mode.
        modes_->addButton(button, static_cast<int>(option.mode));
        row->addWidget(button);
    }
    value_->setObjectName(QStringLiteral("Text2") + suffix);
    value_->setAccessibleName(caption + QStringLiteral(" attenuation value"));
    value_->setMaxLength(ValueBoxLength);
    value_->setText(QStringLiteral("90"));
    value_->setFixedWidth(value_->fontMetrics().horizontalAdvance(QStringLiteral("0000.000")) + 12);
    row->addWidget(value_);
    auto* unit = new QLabel(QStringLiteral("dB."), this);
    unit->setObjectName(QStringLiteral("Label4") + suffix);
    row->addWidget(unit);
    row->addStretch();
}

void OnPowerUpAttenuatorFrame::setLine(const PowerUpAttenuator& line)
{
    // An exclusive group keeps one button checked; "no mode" needs them all cleared.
    modes_->setExclusive(false);
    // A mode without a button, such as None, matches no id and leaves all three cleared.
    for (QAbstractButton* button : modes_->buttons())
        button->setChecked(modes_->id(button) == static_cast<int>(line.mode));
    modes_->setExclusive(true);
    // A value read from the chassis is shown whole even when longer than the operator may type.
    value_->setMaxLength(qMax(ValueBoxLength, static_cast<int>(line.value.size())));
    // Set after the limit, because QLineEdit cuts text to its maximum length: "103.125" raises the
    // limit to 7, and a later "30" brings it back to 5.
    value_->setText(line.value);
}

PowerUpAttenuator OnPowerUpAttenuatorFrame::line() const
{
    const int checked = modes_->checkedId();
    // checkedId() is -1 when no button is checked. The box's text is returned whichever mode is
    // chosen.
    return {title(), checked < 0 ? PowerUpMode::None : static_cast<PowerUpMode>(checked), value_->text()};
}
