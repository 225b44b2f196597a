#pragma once

#include <QString>
#include <QStringList>

// The rules of the file chooser that need no window: which names its file list shows, how the
// chosen name becomes a path, and whether a file of that name can be made.
namespace FileChooserRules {

// The name filters for a pattern typed in the "Search File:" box. A pattern that ends in ".*"
// also matches names without any extension, so "*.*" lists every file as the operator expects;
// an empty pattern lists every file too.
QStringList namePatterns(const QString& pattern);

// The name filter for text typed in the "File Name:" box: the files whose names start with it
// (with or without an extension). Wildcard characters in the text stand for themselves.
QStringList namesStartingWith(const QString& typed);

// A name that stays in the chosen folder: not empty, no folder separator, not "." or "..", no NUL.
bool isPlainFileName(const QString& name);

// The folder followed by the name, with one "/" between them.
QString joinFolderAndName(const QString& folder, const QString& name);

// Whether a file can be made at `path`: a file named `path` followed by "_" is created and
// deleted again at once. An existing file of that name is never touched: it already shows that
// such a name can be made, and the folder's write permission decides.
bool canCreateFileAt(const QString& path);

// A folder the chooser can open and list: it exists, and may be read and entered.
bool isUsableFolder(const QString& path);

// What "O.K" makes of the folder and the name box.
struct Choice {
    enum class Outcome { NoName, Usable, Illegal };
    Outcome outcome;
    QString path;  // the full path when usable, else empty
};
Choice chooseFile(const QString& folder, const QString& name);

}
