#pragma once

#include "base/ApplicationExit.h"
#include "base/OperatorPrompt.h"

#include <QString>

// Lines kvx2ctl writes: results on standard output, problems on standard error.
namespace ConsoleOutput {
void line(const QString& text);
void error(const QString& text);
}

// The core asking to end the application mid-action: kvx2ctl stops with status 1.
class ConsoleExit final : public ApplicationExit {
public:
    void endApplication(int code) override;
};

// Messages for the operator go to standard error; kvx2ctl counts them, since
// every message a command-line run gets reports a problem.
class CountingConsolePrompt final : public OperatorPrompt {
public:
    PromptAnswer ask(const QString& text, PromptIcon icon, PromptButtons buttons, const QString& title) override
    {
        ++shown;
        return console_.ask(text, icon, buttons, title);
    }
    int shown = 0;

private:
    ConsolePrompt console_;
};
