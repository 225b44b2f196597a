#pragma once

#include "serve/Face.h"

// The face of a networked instrument (a raw SCPI socket, as PyVISA's TCPIP::host::port::SOCKET
// reaches it): each line a client sends (LF or CR LF) is one command, answered with the
// chassis' reply and LF, an empty line when the chassis gave none. "*IDN?" is answered by the
// gateway itself. A line longer than MaxLineBytes closes the connection.
class ScpiFace final : public Face {
    Q_OBJECT
public:
    explicit ScpiFace(Gateway& gateway, QObject* parent = nullptr);

    static constexpr qsizetype MaxLineBytes = 4096;

protected:
    void startSession(QTcpSocket* socket) override;
};
