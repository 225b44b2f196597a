#include "ui/sequences/SequenceWindowServices.h"

#include <QFileDialog>
#include <QMessageBox>

SequenceWindowServices SequenceWindowServices::standard()
{
    SequenceWindowServices services;
    services.chooseFile = [](QWidget* parent, const QString& caption) {
        QFileDialog chooser(parent, caption);
        chooser.setFileMode(QFileDialog::AnyFile);
        chooser.setOption(QFileDialog::DontConfirmOverwrite);
        return chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty()
            ? chooser.selectedFiles().first()
            : QString();
    };
    services.openCommandHelp = [](QWidget* parent) {
        QMessageBox::information(parent, QStringLiteral("Help"), QStringLiteral("Help: not available in this version"));
    };
    return services;
}
