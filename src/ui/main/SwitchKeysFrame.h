#pragma once

#include "engine/service/SessionView.h"

#include <QFrame>
#include <QVector>

class QPushButton;

// The 24 switch keys (Frame7, keys Command1_0 ... Command1_23), four columns by six rows.
class SwitchKeysFrame : public QFrame {
    Q_OBJECT
public:
    static constexpr int KeyCount = 24;
    static constexpr int Columns = 4;

    explicit SwitchKeysFrame(SessionView core, QWidget* parent = nullptr);

    QPushButton* key(int index) const { return keys_.at(index); }

    // Captions and enabled states of all keys from the chassis, the connection
    // and the profile, then a status refresh.
    void RefreshSwitchKeys();
    // The captions and enabled states alone.
    void refreshKeyLooks();
    // Every key reads "No Switch" and is disabled (the poll found no chassis).
    void showNoSwitches();

signals:
    void keyClicked(int index);
    void emptyAreaClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void applyToolTips();

    SessionView core_;
    QVector<QPushButton*> keys_;
};
