/*
 * Writes each line in the local 8-bit encoding and flushes it at once, so output on the two
 * streams keeps its order.
 */
#include "ConsoleOutput.h"

#include <cstdio>
#include <cstdlib>

namespace ConsoleOutput {

void line(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

void error(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

}

// Does not return; std::exit skips the destructors of the callers' local objects.
void ConsoleExit::endApplication(int code)
{
    record(code);
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(1);  // whatever the code, the action did not complete
}
