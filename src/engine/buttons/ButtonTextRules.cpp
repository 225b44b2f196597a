#include "engine/buttons/ButtonTextRules.h"

namespace {

QString lineBreakOrForeignCharacter(const QString& text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return QStringLiteral("A button file keeps one line per text: line breaks cannot be stored.");
        if (c.unicode() > 0xFF) {
            // A character outside the basic plane arrives as two halves; both are shown.
            const qsizetype at = text.indexOf(c);
            const QString shown = c.isHighSurrogate() && at + 1 < text.size() ? text.mid(at, 2) : QString(c);
            return QStringLiteral("The character \"%1\" cannot be stored in a button file (Latin-1 only).").arg(shown);
        }
    }
    return {};
}

}

QString ButtonTextRefusal(ButtonTextField field, const QString& text)
{
    if (QString why = lineBreakOrForeignCharacter(text); !why.isEmpty())
        return why;
    switch (field) {
    case ButtonTextField::ButtonName:
        // The file separates name and command by the first comma.
        if (text.contains(QLatin1Char(',')))
            return QStringLiteral("A button name cannot hold a comma: the file would end the name there.");
        break;
    case ButtonTextField::Command:
        // The reader keeps only the text up to the next comma.
        if (text.contains(QLatin1Char(',')))
            return QStringLiteral("A command cannot hold a comma: the file would keep only the text before it.");
        break;
    case ButtonTextField::TabName:
        // The tab names run up to the first line holding the buttons header.
        if (text.contains(QLatin1String("@[Button name]")))
            return QStringLiteral("A tab name cannot hold \"@[Button name]\": the file would start the buttons there.");
        break;
    }
    return {};
}
