/*
 * Looks up the diagram for the model on display and passes its path to the caller's opener, or
 * prompts the operator.
 */
#include "engine/help/BlockDiagram.h"

#include "engine/AppCore.h"

#include <QFileInfo>

namespace BlockDiagram {

QString documentFor(const AppPaths& paths, const QString& modelName)
{
    // The name comes from the chassis: it names a file in the images folder, never a path.
    if (modelName.isEmpty() || modelName.contains(QLatin1Char('/')) || modelName.contains(QLatin1Char('\\')))
        return {};
    // The order decides when both files exist; isFile() keeps a folder of that name from matching.
    for (const char* extension : {".pdf", ".jpg"}) {
        QString path = paths.blockDiagramFile(modelName, QLatin1String(extension));
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

void open(AppCore& core, const DocumentOpener& openDocument)
{
    const QString document = documentFor(core.paths, core.display.modelName());
    // Empty covers a rejected model name as well as no file found.
    if (document.isEmpty()) {
        core.prompt.ask(QStringLiteral("Block Diagram file not exist"), PromptIcon::Critical, PromptButtons::Ok);
        return;
    }
    openDocument(document);
}

}
