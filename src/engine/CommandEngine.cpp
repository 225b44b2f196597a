#include "engine/CommandEngine.h"

#include "base/CodePage.h"
#include "base/EventYield.h"
#include "base/LogFile.h"
#include "base/OperatorPrompt.h"
#include "engine/CommandGate.h"
#include "engine/HistoryBox.h"
#include "link/ConnectionState.h"
#include "model/ChassisModel.h"

#include <exception>

namespace {
const QString NoReplyMarker = QString::fromLatin1(NoReplyText);
const QString Failed = QStringLiteral("Failed");
}

CommandEngine::CommandEngine(ConnectionState& conn, LinkRouter& router, ChassisModel& chassis, LogFile& log,
                             HistoryBox& history, const std::function<void()>& showDisconnect, const CommandGate& gate,
                             OperatorPrompt& prompt)
    : conn_(conn), router_(router), chassis_(chassis), log_(log), history_(history), showDisconnect_(showDisconnect),
      gate_(gate), prompt_(prompt)
{
    router_.setDemoLink(demoLink_);
}

bool CommandEngine::refused(const QString& command)
{
    const std::optional<CommandGate::Refusal> refusal = gate_.refusal(command);
    if (!refusal)
        return false;
    lastRefusal_ = refusal->recorded;
    // Recorded whatever `show` says, as a failed exchange is; the line stays one line.
    history_.HistoryBoxUpdate(LogFile::stampPrefix() + QStringLiteral(" SCPI: ") + CommandGate::shownOnOneLine(command)
                              + QStringLiteral("    Result: Refused - ") + refusal->recorded);
    if (!refusal->message.isEmpty())
        prompt_.ask(refusal->message, PromptIcon::Exclamation, PromptButtons::Ok);
    return true;
}

QString CommandEngine::RunCommand(qint16 channel, const QString& command, bool show)
{
    ++exchangeDepth_;
    struct Ended {
        CommandEngine& engine;
        ~Ended()
        {
            if (--engine.exchangeDepth_ == 0)
                emit engine.exchangesEnded();
        }
    } ended{*this};
    try {
        return run(channel, command, show);
    } catch (const std::exception&) {
        log_.WriteLog(QStringLiteral("The Run command empty"), true);
        return Failed;
    }
}

QString CommandEngine::run(qint16 channel, const QString& rawCommand, bool show)
{
    ConnectionState& conn = conn_;
    lastRefusal_.clear();
    lastReached_ = true;

    if (rawCommand.isEmpty()) {
        log_.WriteLog(QStringLiteral("The Run command empty"), true);
        return Failed;
    }
    QString command = rawCommand.trimmed();
    // Nothing of a refused command reaches any link, the demo chassis included.
    if (refused(command))
        return Failed;

    ChassisLink& link = router_.linkFor(channel);
    const LinkCapabilities caps = link.capabilities();
    if (caps.opensBySerial) {
        if (conn.CurrentSN.isEmpty())
            return {};
        link.openIfClosed(conn.CurrentSN);
    }
    // A capital the code page lacks (µ, ÿ) would go out as "?": such a letter keeps its case.
    if (caps.upperCasesCommands)
        command = CodePage::toUpperWithin(command);
    const LinkExchange exchange = link.send(command);
    lastReached_ = exchange.reached;
    emit exchanged(channel, command, exchange.reply, caps.reportsStatus ? exchange.status : 0);
    QString reply = exchange.reply;
    // A link without a status code leaves it empty, and the rules below then never see "0".
    QString status = caps.reportsStatus ? QString::number(exchange.status) : QString();

    if (status == QLatin1String("0") && isSet(conn.UniversalFirmware)) {
        reply = QStringLiteral("0");
        status = QStringLiteral("1");
    }
    if (reply == NoReplyMarker && status == QLatin1String("0")) {
        showDisconnect_();
        return {};
    }
    if (reply.contains(QLatin1String("Unrecognized"))) {
        const QString text =
            QStringLiteral("Error: The command: ") + command + QStringLiteral(" is incorrect for this KV model");
        log_.WriteLog(text, true);
        if (show)
            history_.HistoryBoxUpdate(text);
        return {};
    }

    QString recorded = command;
    recorded.remove(QStringLiteral("PWD=;"));
    if (recorded.endsWith(QLatin1Char(';')))
        recorded.chop(1);

    const QString stamp = LogFile::stampPrefix();
    if (reply != NoReplyMarker) {
        if (show) {
            const QString tag = CommandSource == ManualCommandSource ? QStringLiteral(" [Manual Comm] ")
                                                                     : QStringLiteral(" [Other Settings] ");
            QString line =
                stamp + tag + QStringLiteral(" SCPI: ") + recorded + QStringLiteral("          Result: ") + reply;
            if (caps.reportsStatus)
                line += QStringLiteral(" Return: ") + status;
            history_.HistoryBoxUpdate(line);
            EventYield::once();
        }
        return reply;
    }
    history_.HistoryBoxUpdate(stamp + QStringLiteral(" SCPI: ") + recorded + QStringLiteral("    Result: Failed"));
    return Failed;
}
