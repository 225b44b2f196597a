#pragma once

#include "model/sequences/SequenceOptions.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;

// The run options of the sequence window: the "Cycles:" group (number of cycles, "Run
// Continuously") and the "Direction:" group, whose three boxes exclude one another.
class RunOptionsBox : public QWidget {
    Q_OBJECT
public:
    explicit RunOptionsBox(QWidget* parent = nullptr);

    // The options as the boxes show them; the control mode is not one of them.
    SequenceRunOptions options(ControlMode mode) const;
    void setOptions(const SequenceRunOptions& options);
    // High Speed mode runs the steps in table order: no direction to choose.
    void setDirectionEnabled(bool enabled);
    // While a run holds them.
    void setGroupsEnabled(bool enabled);
    void setCyclesText(const QString& text);

    QLineEdit* cyclesBox() const { return cycles_; }
    QCheckBox* runContinuouslyBox() const { return continuous_; }
    QGroupBox* cyclesGroup() const { return cyclesGroup_; }
    QGroupBox* directionGroup() const { return directionGroup_; }

private:
    void onDirectionChecked(QCheckBox* checked);

    QGroupBox* cyclesGroup_;
    QGroupBox* directionGroup_;
    QLineEdit* cycles_;
    QCheckBox* continuous_;
    QCheckBox* forward_;
    QCheckBox* reverse_;
    QCheckBox* biDirectional_;
};
