#pragma once

#include <QString>

enum class PromptIcon { None, Information, Exclamation, Critical, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry };

// How the core shows a message the operator must see or decide on; windows
// implement it with message boxes, tests script the answers.
class OperatorPrompt {
public:
    virtual ~OperatorPrompt() = default;
    virtual PromptAnswer ask(const QString& text, PromptIcon icon = PromptIcon::None,
                             PromptButtons buttons = PromptButtons::Ok, const QString& title = {}) = 0;
};

// Prompts nobody: writes the message to standard error and gives the default answer.
class ConsolePrompt final : public OperatorPrompt {
public:
    PromptAnswer ask(const QString& text, PromptIcon icon, PromptButtons buttons, const QString& title) override;
};
