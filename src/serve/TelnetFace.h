#pragma once

#include "serve/Face.h"

// The chassis' own Telnet form: a greeting line, then one reply line (CR LF) per command line,
// "-1" when the chassis gave no answer. With a password set, each command has to carry it in
// the chassis' suffix, and one that does not is answered as the chassis answers it.
class TelnetFace final : public Face {
    Q_OBJECT
public:
    TelnetFace(Gateway& gateway, QString password, QObject* parent = nullptr);

    static constexpr qsizetype MaxLineBytes = 4096;

protected:
    void startSession(QTcpSocket* socket) override;

private:
    QString password_;
};
