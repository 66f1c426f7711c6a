/*
 * Maps the programs' legacy port names to device paths and back through one alias table.
 * PortNumber reduces a name to its number. DevicePath looks that number up. NumberOf first returns
 * the number a device already has, and otherwise picks a free one and records it.
 */
#include "platform/portresolver.h"

#include <QRegularExpression>

bool IsAllDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

namespace vm {

int PortResolver::PortNumber(const QString& portName)
{
    QStringView name(portName);
    // The "\\.\" prefix goes first, then any trailing colons, so "\\.\COM12:" comes down to
    // "COM12".
    if (name.startsWith(u"\\\\.\\"))
        name = name.mid(4);
    while (name.endsWith(u':'))
        name.chop(1);
    // The length test rejects a bare "COM". "COM0" passes here but still yields 0 through the n >
    // 0 test.
    if (name.size() <= 3 || !name.startsWith(u"COM", Qt::CaseInsensitive))
        return 0;
    const QString digits = name.mid(3).toString();
    if (!IsAllDigits(digits))
        return 0;
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok && n > 0 ? n : 0;
}

QString PortResolver::DevicePath(const QString& portName) const
{
    if (IsDevicePath(portName))
        return portName;
    const auto it = m_aliases.find(PortNumber(portName));
    return it == m_aliases.end() ? QString() : it->second;
}

int PortResolver::NumberOf(const QString& devicePath)
{
    for (const auto& [number, path] : m_aliases)
        if (path == devicePath)
            return number;

    int number = 0;
    static const QRegularExpression builtIn(QStringLiteral("^/dev/ttyS(\\d+)$"));
    const QRegularExpressionMatch m = builtIn.match(devicePath);
    if (m.hasMatch()) {
        // ttyS0 asks for COM1 and ttyS2 for COM3. When that number is taken, the search from 3
        // below is used instead, so the table never has an entry overwritten.
        const int wanted = m.captured(1).toInt() + 1;
        if (wanted > 0 && !m_aliases.count(wanted))
            number = wanted;
    }
    if (number == 0)
        for (number = 3; m_aliases.count(number); ++number) {
        }
    m_aliases[number] = devicePath;
    return number;
}

} // namespace vm
