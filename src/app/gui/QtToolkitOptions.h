#pragma once

#include <QStringList>

// The options that Qt itself takes from a GUI program's command line (-platform,
// -style, -display ...), with "-" or "--" in front, a value following or joined
// with "=". kvx2 reads its own command line before Qt starts, so that --help and
// a bad option are answered even where no display can be opened; it leaves these
// to Qt.
QStringList withoutQtToolkitOptions(const QStringList& arguments);

// The indexes in `arguments` of what withoutQtToolkitOptions() keeps, in order.
QList<int> argumentsLeftByQt(const QStringList& arguments);
