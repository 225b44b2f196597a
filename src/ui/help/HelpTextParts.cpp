/*
 * Makes and measures the widgets that the help windows share. The new widgets have no parent, so
 * the caller must add them to a layout or otherwise own them.
 */
#include "ui/help/HelpTextParts.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>

QLabel* newHelpTitle(const QString& text)
{
    auto* title = new QLabel(text);
    title->setObjectName(QStringLiteral("Label2"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    return title;
}

QPlainTextEdit* newHelpText(const QString& accessibleName)
{
    auto* text = new QPlainTextEdit;
    text->setObjectName(QStringLiteral("TextHelp"));
    text->setAccessibleName(accessibleName);
    text->setReadOnly(true);
    // Must follow setReadOnly, which sets the interaction flags itself and would drop selection by
    // keyboard.
    text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    text->setTabChangesFocus(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return text;
}

int longestLineWidth(const QPlainTextEdit& text)
{
    // Uses the font set at the time of the call, so set the font first. An empty text gives 0.
    const QFontMetrics metrics(text.font());
    int width = 0;
    for (const QString& line : text.toPlainText().split(QLatin1Char('\n')))
        width = qMax(width, metrics.horizontalAdvance(line));
    return width;
}
