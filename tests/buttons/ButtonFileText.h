#pragma once

#include <QByteArray>
#include <QStringList>

// A button file made of `lines`, each ended by CR LF, in Latin-1.
inline QByteArray buttonFile(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

// The header lines the editor writes, with the two tab names.
inline QStringList buttonFileHeader(const QString& tab1, const QString& tab2)
{
    return {"@Template Version: 1.0.0", "@Tabs Names", tab1, tab2, "@[Button name][Command string]"};
}

// A whole button file: the two tab names, then the lines "name,command" of `buttons` from slot 0
// on, the slots after them empty.
inline QByteArray labFile(const QString& tab1, const QString& tab2, const QStringList& buttons)
{
    QStringList lines = buttonFileHeader(tab1, tab2);
    lines << buttons;
    while (lines.size() < 53)
        lines << QStringLiteral(",");
    return buttonFile(lines);
}
