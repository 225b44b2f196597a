#pragma once

#include <QByteArray>

// The fixed reply texts the chassis uses for success, refusal and unknown commands.
namespace Replies {
inline QByteArray ok()
{
    return QByteArrayLiteral("1");
}
inline QByteArray failed()
{
    return QByteArrayLiteral("0");
}
inline QByteArray unrecognized()
{
    return QByteArrayLiteral("Unrecognized Command");
}
inline QByteArray incorrectPassword()
{
    return QByteArrayLiteral("Incorrect Password");
}
}  // namespace Replies
