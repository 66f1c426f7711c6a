/*
 * Turns one key's fields into label-and-value text lines, taking every label from the given texts
 * so that each build can supply its own wording.
 */
#include "keydb/keyinfo.h"

#include "keymodel/key.h"

namespace vm {

QStringList KeyInfoLines(const CKey& key, const KeyInfoTexts& t)
{
    QStringList lines;
    if (key.m_nType == 10)
        return lines;
    // A range line appears only when both ends are nonzero: ends 3 and 0 give no line, while 3 and
    // 8 give "label: 3~8".
    const auto range = [&](const QString& label, int from, int to) {
        if (from != 0 && to != 0)
            lines << QStringLiteral("%1: %2~%3").arg(label).arg(from).arg(to);
    };
    lines << QStringLiteral("%1: %2").arg(t.type, CKey::GetTypeName(key.m_nType));
    lines << QStringLiteral("%1: %2").arg(t.cuts).arg(key.m_nCutCount);
    // An alignment value of 1 names the tip; every other value names the shoulder.
    lines << QStringLiteral("%1: %2").arg(t.alignment, key.m_nAlignment == 1 ? t.tip : t.shoulder);
    lines << QStringLiteral("%1: %2").arg(t.depths).arg(key.m_nDepthCount);
    range(t.ignition, key.m_nIgnitionCodeFrom, key.m_nIgnitionCodeTo);
    range(t.door, key.m_nDoorCodeFrom, key.m_nDoorCodeTo);
    range(t.trunk, key.m_nTrunkCodeFrom, key.m_nTrunkCodeTo);
    // A negative rotation gives no line; 0 is clockwise, and any positive value is
    // counter-clockwise.
    if (key.m_nRotation >= 0)
        lines << QStringLiteral("%1: %2").arg(t.rotation, key.m_nRotation == 0 ? t.clockwise : t.counterClockwise);
    return lines;
}

} // namespace vm
