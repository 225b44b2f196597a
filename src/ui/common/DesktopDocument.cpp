/*
 * Opens a document through the desktop's URL handler, or tells the operator where it is.
 */
#include "ui/common/DesktopDocument.h"

#include "base/OperatorPrompt.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace DesktopDocument {

bool open(const QString& path, OperatorPrompt& prompt)
{
    // Made absolute for the file URL, and so that the message names a place that can be found from
    // anywhere.
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(fullPath)))
        return true;
    prompt.ask(QStringLiteral("No program on this desktop could open the document.\n\nYou can open it by hand:\n")
                   + QDir::toNativeSeparators(fullPath),
               PromptIcon::Exclamation, PromptButtons::Ok);
    return false;
}

}
