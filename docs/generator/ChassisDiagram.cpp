/*
 * Builds the fixed chassis description, numbering slots across the whole chassis but addresses
 * from 1 within each group.
 */
#include "ChassisDiagram.h"

namespace {

DiagramGroup group(const QString& letter, int firstSlot, int count)
{
    DiagramGroup g{QStringLiteral("Group ") + letter, {}};
    // With letter B and firstSlot 8, i = 14 gives slot 22, address B15.
    for (int i = 0; i < count; ++i)
        g.switches.append({firstSlot + i, letter + QString::number(i + 1)});
    return g;
}

}

ChassisDiagram twoGroupSp6tChassis()
{
    return ChassisDiagram{QStringLiteral("KV-22SP6T-90"),
                          QStringLiteral("SP6T"),
                          6,
                          {group(QStringLiteral("A"), 1, 7), group(QStringLiteral("B"), 8, 15)}};
}
