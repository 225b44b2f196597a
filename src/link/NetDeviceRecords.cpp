#include "link/NetDeviceRecords.h"

#include "base/TextTrim.h"
#include "link/DeviceListEntry.h"

#include <cmath>

namespace {

// Lines are split at CR, so every line after the first starts with the LF of its CR LF pair.
QString withoutLeadingLf(const QString& line)
{
    return line.startsWith(QLatin1Char('\n')) ? line.mid(1) : line;
}

// The text after `label`, trimmed; empty when the label is absent.
QString valueAfter(const QString& line, QLatin1String label)
{
    const qsizetype at = line.indexOf(label);
    return at < 0 ? QString() : line.mid(at + label.size()).trimmed();
}

// The word after `label` up to the next blank; empty when the label is absent.
QString wordAfter(const QString& line, QLatin1String label)
{
    const qsizetype at = line.indexOf(label);
    if (at < 0)
        return {};
    const qsizetype start = at + label.size();
    const qsizetype blank = line.indexOf(QLatin1Char(' '), start);
    // A length of -1 makes mid() take the rest of the line, for a word that ends it.
    return line.mid(start, blank < 0 ? -1 : blank - start).trimmed();
}

// "IP Address=" address, then "  Port: " or "  HTTP: " and the optional " Telnet: " and " SSH: " parts.
void readAddressLine(const QString& line, NetDeviceRecord& record)
{
    const QLatin1String ipLabel("IP Address=");
    const qsizetype at = line.indexOf(ipLabel);
    if (at >= 0) {
        const qsizetype start = at + ipLabel.size();
        qsizetype end = line.indexOf(QLatin1String("  Port"), start);
        if (end < 0)
            end = line.indexOf(QLatin1String("  HTTP"), start);
        if (end < 0)
            end = line.indexOf(QLatin1Char(' '), start);
        record[2] = line.mid(start, end < 0 ? -1 : end - start).trimmed();
    }
    record[3] = wordAfter(line, QLatin1String("  Port: "));
    if (record[3].isEmpty())
        record[3] = wordAfter(line, QLatin1String("  HTTP: "));
    record[7] = wordAfter(line, QLatin1String(" Telnet: "));
    record[8] = wordAfter(line, QLatin1String(" SSH: "));
}

}

NetDeviceScan scanNetDeviceRecords(const QString& text)
{
    NetDeviceScan scan;
    const QStringList lines = text.split(QLatin1Char('\r'));
    const double lastIndex = static_cast<double>(lines.size() - 1);
    scan.expectedCount = static_cast<int>(std::nearbyint(lastIndex / 6.0));  // ties to even
    if (scan.expectedCount <= 0)
        return scan;
    scan.table.resize(scan.expectedCount + 1);

    const auto lineAt = [&lines](qsizetype i) {
        return i < lines.size() ? withoutLeadingLf(lines.at(i)) : QString();
    };
    for (qsizetype i = 0; i < lines.size(); i += 7) {
        const QString& first = lines.at(i);
        if (first.size() < 12 || !first.contains(QLatin1String("Model Name:")))
            continue;
        NetDeviceRecord record;
        // The names go into the device list and the model label: one printable line each.
        record[0] = OnePrintableLine(valueAfter(first, QLatin1String("Model Name:")));
        if (i + 1 >= lines.size()) {
            scan.skipped.append(QStringLiteral("Record of ") + record[0] + QStringLiteral(" ends before its serial number"));
            continue;
        }
        const QString serialLine = lineAt(i + 1);
        const QLatin1String serialLabel("Serial Number:");
        const qsizetype serialAt = serialLine.indexOf(serialLabel);
        if (serialAt >= 0)
            record[1] = OnePrintableLine(serialLine.mid(serialAt + serialLabel.size())).left(12);
        if (record[1].isEmpty()) {
            scan.skipped.append(QStringLiteral("Record of ") + record[0] + QStringLiteral(" has no serial number"));
            continue;
        }
        readAddressLine(lineAt(i + 2), record);
        record[4] = valueAfter(lineAt(i + 3), QLatin1String("Subnet Mask="));
        record[5] = valueAfter(lineAt(i + 4), QLatin1String("Network Gateway="));
        record[6] = valueAfter(lineAt(i + 5), QLatin1String("Mac Address="));

        if (scan.found >= scan.table.size())
            scan.table.resize(scan.found + 1);
        scan.table[scan.found++] = record;
    }
    return scan;
}

QString networkEntryText(const NetDeviceRecord& record)
{
    return DeviceListEntry::network(record[1], record[0]);
}
