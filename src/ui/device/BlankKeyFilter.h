#pragma once

#include <QObject>

// Swallows blanks typed into the widget it watches (a password box that allows none).
class BlankKeyFilter final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
