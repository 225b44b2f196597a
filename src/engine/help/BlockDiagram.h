#pragma once

#include "engine/service/SessionView.h"

#include <QString>
#include <functional>

struct AppPaths;

// The block diagram of a chassis model: a document in the images folder, its PDF before its JPEG.
namespace BlockDiagram {

// Hands a document to whatever shows it.
using DocumentOpener = std::function<void(const QString& path)>;

// The diagram document of `modelName`, or "" when the images folder holds none. A model name
// that would reach outside the images folder has none.
QString documentFor(const AppPaths& paths, const QString& modelName);

// Opens the diagram of the model the main window shows with `openDocument`; without a document
// the operator is told so and nothing is opened.
void open(AppCore& core, const DocumentOpener& openDocument);
inline void open(SessionView core, const DocumentOpener& openDocument)
{
    open(core.session(), openDocument);
}

}
