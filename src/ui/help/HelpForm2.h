#pragma once

#include <QDialog>

// The command summary window: a fixed text on the set, query and shortcut commands of each
// switch type. Not modal.
class HelpForm2 : public QDialog {
    Q_OBJECT
public:
    // `modelFilter`: "KV" until a chassis model is known, else that model in upper case.
    explicit HelpForm2(const QString& modelFilter, QWidget* parent = nullptr);

    // The window's caption and title line.
    static QString titleFor(const QString& modelFilter);

    // Where the window goes on `screen`: centred across, and 2000 twips below the vertical centre,
    // moved up when that would put its bottom off the screen.
    static QPoint placeOn(const QRect& screen, const QSize& frame);
};
