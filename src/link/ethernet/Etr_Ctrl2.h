#pragma once

#include "link/ConnectionState.h"
#include "link/LinkContract.h"
#include "link/LinkOperator.h"
#include "link/ethernet/EthernetTimings.h"
#include "link/ethernet/ExchangeSequencer.h"
#include "link/ethernet/TelnetSession.h"

// The status poll's own Telnet connection to the chassis while the main
// link is Telnet, so the poll never shares the operator's session.
class Etr_Ctrl2 final : public EthernetLink {
public:
    explicit Etr_Ctrl2(LinkOperator op = {});

    EthernetTimings timings;

    // 1; the reply is "-1" when the chassis did not answer.
    int Send_SCPI(const QString& command, QString& reply) override;
    QString GetSN() override;
    // Not offered by this link: always empty.
    QString GetMN() override { return {}; }
    QString GetFirmware() override { return {}; }
    bool isBusy() const override { return sequencer_.busy(); }
    void setReplyWaitMs(int ms) override { timings.setReplyWaits(ms); }
    void closeSessions() override;

    QString SendData(const QString& command);
    qint16 OpenTelNet();
    qint16 CloseTelNet();

private:
    QString query(const QString& command);
    TelnetSession::Address address() const;

    LinkOperator op_;
    ExchangeSequencer sequencer_;
    TelnetSession telnet_{sequencer_, timings, TelNetIsOpen};
};
