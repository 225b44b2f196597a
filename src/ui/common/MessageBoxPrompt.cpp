/*
 * Turns a prompt request into a modal QMessageBox and the button pressed back into a PromptAnswer.
 * Icon, button set and answer each have their own mapping, so a new kind of button needs a case in
 * both buttonsOf and answerOf.
 */
#include "ui/common/MessageBoxPrompt.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::Icon iconOf(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::Exclamation: return QMessageBox::Warning;
    case PromptIcon::Critical: return QMessageBox::Critical;
    case PromptIcon::Question: return QMessageBox::Question;
    // Listed although it only leaves the switch: with no default, a compiler can warn about an
    // enum value that has no case.
    case PromptIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsOf(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case PromptButtons::Ok: break;
    }
    return QMessageBox::Ok;
}

PromptAnswer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Cancel: return PromptAnswer::Cancel;
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    case QMessageBox::Retry: return PromptAnswer::Retry;
    // Of the buttons that buttonsOf can offer, Ok is the one not listed above.
    default: return PromptAnswer::Ok;
    }
}

}

PromptAnswer MessageBoxPrompt::ask(const QString& text, PromptIcon icon, PromptButtons buttons, const QString& title)
{
    // With no active window the parent is null and the box stands on its own.
    QMessageBox box(iconOf(icon), title.isEmpty() ? QStringLiteral("KVX2") : title, text, buttonsOf(buttons),
                    QApplication::activeWindow());
    return answerOf(box.exec());
}
