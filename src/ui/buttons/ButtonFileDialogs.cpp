/*
 * Fills the two dialog callbacks with Qt's file pickers, which return an empty path on cancel, so
 * callers need no separate flag.
 */
#include "ui/buttons/ButtonFileDialogs.h"

#include <QFileDialog>

ButtonFileDialogs ButtonFileDialogs::standard()
{
    ButtonFileDialogs dialogs;
    dialogs.saveFileName = [](QWidget* parent, const QString& folder) {
        return QFileDialog::getSaveFileName(parent, QString(), folder);
    };
    dialogs.openFileName = [](QWidget* parent, const QString& folder) {
        return QFileDialog::getOpenFileName(parent, QString(), folder);
    };
    return dialogs;
}
