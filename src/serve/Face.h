#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

class Gateway;
class QTcpSocket;

// One listening face of the gateway: it takes connections, lets in those the gateway admits
// while places are free, and hands each to a session of its own protocol. A session lives as
// long as its socket; its place is given back when the socket goes.
class Face : public QObject {
    Q_OBJECT
public:
    Face(Gateway& gateway, QString name, QObject* parent = nullptr);

    // False, with `problem` set, when the port cannot be taken.
    bool listen(const QHostAddress& address, quint16 port, QString& problem);
    QHostAddress address() const { return server_.serverAddress(); }
    quint16 port() const { return server_.serverPort(); }
    const QString& name() const { return name_; }

protected:
    // Begins the protocol on a socket just admitted; the session is to be a child of the socket.
    virtual void startSession(QTcpSocket* socket) = 0;
    Gateway& gateway_;

private:
    void accept();

    QString name_;
    QTcpServer server_;
};

// The chassis' password suffix (";PWD=<password>;" at the end of a command line), which
// belongs to the transport and not to the command.
namespace PasswordSuffix {

struct Opened {
    QString command;        // the command without the suffix
    bool accepted = false;  // the line carries the password asked for (any, when none is)
};

// `line` as a chassis that asks for `password` reads it (none asked when it is empty).
Opened open(const QString& line, const QString& password);

// What a chassis answers to a command whose password is wrong or missing.
inline QString refusal()
{
    return QStringLiteral("Incorrect Password");
}

}
