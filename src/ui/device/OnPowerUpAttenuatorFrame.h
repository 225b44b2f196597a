#pragma once

#include "engine/device/PowerUpSettings.h"

#include <QGroupBox>

class QButtonGroup;
class QLineEdit;
class QRadioButton;

// One attenuator's frame of the power-up window: its three modes and its value box.
class OnPowerUpAttenuatorFrame : public QGroupBox {
    Q_OBJECT
public:
    // `item` numbers the frame's controls: Frame1_<item>, Option1_<item> ... Text2_<item>, Label4_<item>.
    OnPowerUpAttenuatorFrame(int item, const QString& caption, QWidget* parent = nullptr);

    void setLine(const PowerUpAttenuator& line);
    PowerUpAttenuator line() const;
    QLineEdit* valueBox() const { return value_; }

private:
    QButtonGroup* modes_ = nullptr;
    QLineEdit* value_ = nullptr;
};
