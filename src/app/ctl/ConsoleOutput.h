#pragma once

#include "model/ApplicationExit.h"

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
