/*
 * Shows the command summary in a window of fixed size. The constructor fills in the text first,
 * takes the minimum size from it, fixes the window at its size hint and places it last, because
 * the position depends on the final size. The caption and the position come from static functions
 * that need no window; HelpForm takes its caption from here too.
 */
#include "ui/help/HelpForm2.h"

#include "ui/common/WindowPlacement.h"
#include "ui/help/CommandSummaryText.h"
#include "ui/help/HelpTextParts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// How far below the vertical centre the window sits.
constexpr int DropTwips = 2000;

}

HelpForm2::HelpForm2(const QString& modelFilter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("HelpForm2"));
    const QString title = titleFor(modelFilter);
    setWindowTitle(title);

    QLabel* heading = newHelpTitle(title);
    QPlainTextEdit* help = newHelpText(QStringLiteral("Command summary"));
    // Lines must stay whole, or the columns of the text would break.
    help->setLineWrapMode(QPlainTextEdit::NoWrap);
    help->setPlainText(commandSummaryText());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(help);

    // Wide enough for the longest line of the text, tall enough for a good part of it.
    const QFontMetrics metrics(help->font());
    help->setMinimumSize(longestLineWidth(*help) + help->verticalScrollBar()->sizeHint().width() + 16,
                         metrics.lineSpacing() * 24);
    setFixedSize(sizeHint());

    // The parent's screen comes first, then the primary one; without either the window is not
    // moved.
    QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(placeOn(screen->geometry(), frameGeometry().size()));
}

QString HelpForm2::titleFor(const QString& modelFilter)
{
    return modelFilter + QStringLiteral("  Help  ") + QStringLiteral("    ( Ver. A3X11 )");
}

QPoint HelpForm2::placeOn(const QRect& screen, const QSize& frame)
{
    const int left = screen.x() + (screen.width() - frame.width()) / 2;
    const int top = screen.y() + (screen.height() - frame.height()) / 2 + WindowPlacement::pixelsFromTwips(DropTwips);
    // On a screen 1080 high at y = 0, a frame of 900 has its centred top at 90 and its lowest top
    // at 180, so any drop over 90 pixels ends at 180. A frame taller than the screen makes this
    // limit negative, and qMax then keeps the top edge on the screen.
    const int lowestTop = screen.y() + screen.height() - frame.height();
    return {left, qMax(screen.y(), qMin(top, lowestTop))};
}
