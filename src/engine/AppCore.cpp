/*
 * Hands the links pointers to the connection state, prompt and exit, and installs a first
 * showDisconnect that resets the connection fields and status display.
 */
#include "engine/AppCore.h"

#include "model/Palette.h"

AppCore::AppCore(OperatorPrompt& prompt_, ApplicationExit& exit_)
    : prompt(prompt_), exit(exit_), showDisconnect([this] { markDisconnected(); })
{
    links.setOperator({&conn, &prompt, &exit});
}

void AppCore::markDisconnected()
{
    conn.IsConnected = False;
    conn.SelectedListIndex = QStringLiteral("-1");
    conn.DiscoveryText.clear();
    display.setConnectionStatus(QStringLiteral("Not Connected"), Palette::AlarmColor);
}
