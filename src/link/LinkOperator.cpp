/*
 * Shows the message before ending the application with exit code 1, and leaves out whichever step
 * has a null pointer.
 */
#include "link/LinkOperator.h"

#include "base/ApplicationExit.h"
#include "base/OperatorPrompt.h"

#include <QString>

void LinkOperator::endOnBrokenEthernet() const
{
    if (prompt)
        prompt->ask(QStringLiteral("Error in Ethernet Connection , Check Cable and restart the program"),
                    PromptIcon::Critical, PromptButtons::Ok);
    if (exit)
        exit->endApplication(1);
}
