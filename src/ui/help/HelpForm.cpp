#include "ui/help/HelpForm.h"

#include "base/SettingsFiles.h"
#include "engine/service/SessionView.h"
#include "ui/common/DesktopDocument.h"
#include "ui/common/WindowPlacement.h"
#include "ui/help/HelpForm2.h"
#include "ui/help/HelpTextParts.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// How many lines of the read-me show at once, where the screen has room.
constexpr int VisibleLines = 32;

}

HelpForm::HelpForm(SessionView core, QWidget* parent)
    : QDialog(parent,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                  | Qt::WindowCloseButtonHint),
      core_(core)
{
    setObjectName(QStringLiteral("HelpForm"));
    setSizeGripEnabled(true);

    auto* readMe = new QLabel(QStringLiteral("Read Me"));
    readMe->setObjectName(QStringLiteral("Label1"));

    title_ = newHelpTitle(QString());
    text_ = newHelpText(QStringLiteral("Read Me"));
    readMe->setBuddy(text_);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QString readMeText;
    ReadWholeFile(core_.log, core_.paths.ReadMeFile, readMeText);
    text_->setPlainText(readMeText);

    manual_ = new QPushButton;
    manual_->setObjectName(QStringLiteral("CommandButton1"));
    // Enter in the text must not open the manual.
    manual_->setAutoDefault(false);
    connect(manual_, &QPushButton::clicked, this, &HelpForm::openManual);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(manual_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addWidget(readMe);
    layout->addWidget(text_, 1);
    layout->addLayout(buttons);

    setModelFilter(core_.conn.ModelFilter);
    fitToText();
    text_->setFocus(Qt::OtherFocusReason);
}

void HelpForm::setModelFilter(const QString& modelFilter)
{
    // Both help windows carry the same caption.
    const QString title = HelpForm2::titleFor(modelFilter);
    setWindowTitle(title);
    title_->setText(title);
    manual_->setText(modelFilter + QStringLiteral(" Manual Guide"));
}

// Wide enough for the longest line of the read-me and tall enough for a good part of it, as far
// as the screen allows; then in the middle of the screen.
void HelpForm::fitToText()
{
    const QScreen* screen =
        parentWidget() && parentWidget()->screen() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);

    const QFontMetrics metrics(text_->font());
    const int textWidth = longestLineWidth(*text_);
    // Two spare columns keep the longest line off the scroll bar.
    const int chrome = text_->verticalScrollBar()->sizeHint().width() + 2 * text_->frameWidth()
        + 2 * static_cast<int>(text_->document()->documentMargin()) + 2 * metrics.horizontalAdvance(QLatin1Char(' '));
    const QSize wanted(textWidth + chrome, metrics.lineSpacing() * VisibleLines);
    text_->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('M')) * 40, metrics.lineSpacing() * 6);

    const QSize outside = sizeHint() - text_->sizeHint().expandedTo(text_->minimumSize());
    const QSize fits = (wanted + outside).boundedTo(available.size() * 9 / 10);
    resize(fits.expandedTo(minimumSizeHint()));
    if (screen)
        move(WindowPlacement::centredOn(screen->geometry(), frameGeometry().size()));
}

void HelpForm::openManual()
{
    DesktopDocument::open(core_.paths.ManualFile, core_.prompt);
}
