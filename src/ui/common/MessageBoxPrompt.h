#pragma once

#include "base/OperatorPrompt.h"

class QWidget;

// Shows the core's messages as modal message boxes over the active window.
class MessageBoxPrompt final : public OperatorPrompt {
public:
    PromptAnswer ask(const QString& text, PromptIcon icon, PromptButtons buttons, const QString& title) override;
};
