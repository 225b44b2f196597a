#include "base/CodePage.h"

namespace CodePage {

namespace {
constexpr char16_t LastCharacter = 0xFF;
}

QString firstForeignCharacter(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() <= LastCharacter)
            continue;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            return text.mid(i, 2);
        return QString(c);
    }
    return {};
}

QString refusal(const QString& subject, const QString& text)
{
    const QString shown = firstForeignCharacter(text);
    if (shown.isEmpty())
        return {};
    const char32_t code = shown.size() == 2 ? QChar::surrogateToUcs4(shown.at(0), shown.at(1)) : shown.at(0).unicode();
    const QString codePoint = QStringLiteral("U+%1").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("%1 holds the character \"%2\" (%3), which the chassis cannot receive: "
                          "only Latin-1 characters can be sent.")
        .arg(subject, shown, codePoint);
}

QString toUpperWithin(const QString& text)
{
    QString upper = text;
    for (QChar& c : upper) {
        const QChar capital = c.toUpper();
        if (capital.unicode() <= LastCharacter)
            c = capital;
    }
    return upper;
}

}
