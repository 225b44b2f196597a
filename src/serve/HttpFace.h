#pragma once

#include "serve/Face.h"

// The chassis' own HTTP form: "GET /<command>" (with the password suffix when one is set)
// answered with the reply as the body, "-1" when the chassis gave none; requests on one
// connection are answered in order. The command stands in the request target as the chassis'
// clients write it, unescaped; percent-escapes are read too.
class HttpFace final : public Face {
    Q_OBJECT
public:
    HttpFace(Gateway& gateway, QString password, QObject* parent = nullptr);

    // A request head larger than this is refused and its connection closed.
    static constexpr qsizetype MaxHeadBytes = 16 * 1024;

    // The command text of a request target: the path after "/", percent-decoded.
    static QByteArray commandFromTarget(const QByteArray& target);

protected:
    void startSession(QTcpSocket* socket) override;

private:
    QString password_;
};
