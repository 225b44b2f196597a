#include "engine/buttons/ButtonTextRules.h"

#include "base/CodePage.h"

namespace {

QString lineBreakOrForeignCharacter(const QString& text)
{
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        return QStringLiteral("A button file keeps one line per text: line breaks cannot be stored.");
    if (const QString shown = CodePage::firstForeignCharacter(text); !shown.isEmpty())
        return QStringLiteral("The character \"%1\" cannot be stored in a button file (Latin-1 only).").arg(shown);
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
