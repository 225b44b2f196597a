/*
 * Answers at once without reading any input: No or Cancel where the buttons offer a refusal, Ok
 * for a plain notice. Icon and title are not printed.
 */
#include "base/OperatorPrompt.h"

#include <cstdio>

PromptAnswer ConsolePrompt::ask(const QString& text, PromptIcon, PromptButtons buttons, const QString&)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    switch (buttons) {
    case PromptButtons::YesNo:
    case PromptButtons::YesNoCancel:
        return PromptAnswer::No;
    case PromptButtons::OkCancel:
    case PromptButtons::RetryCancel:
        return PromptAnswer::Cancel;
    case PromptButtons::Ok:
        break;
    }
    return PromptAnswer::Ok;
}
