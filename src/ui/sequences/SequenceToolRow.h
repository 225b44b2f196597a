#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class QToolButton;

// The tool row above the step table: "Cycle Check" with its dwell box, "New", the picture
// buttons "Save" and "Recall", and the help picture.
class SequenceToolRow : public QWidget {
    Q_OBJECT
public:
    explicit SequenceToolRow(QWidget* parent = nullptr);

    QString cycleCheckDwell() const;
    // While a run holds them ("Help" stays usable).
    void setRunControlsEnabled(bool enabled);

    QPushButton* cycleCheckButton() const { return cycleCheck_; }
    QLineEdit* dwellBox() const { return dwell_; }
    QPushButton* newButton() const { return new_; }
    QToolButton* saveButton() const { return save_; }
    QToolButton* recallButton() const { return recall_; }
    QToolButton* helpButton() const { return help_; }

signals:
    void cycleCheckClicked();
    void newClicked();
    void saveClicked();
    void recallClicked();
    void helpClicked();

private:
    QPushButton* cycleCheck_;
    QLineEdit* dwell_;
    QPushButton* new_;
    QToolButton* save_;
    QToolButton* recall_;
    QToolButton* help_;
};
