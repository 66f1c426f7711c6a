#include "machine/link/machineparameters.h"

#include "platform/cnumber.h"

#include <QList>
#include <cmath>

namespace vm {

std::vector<int> ParseMachineParameters(const QString& reply)
{
    QStringView text(reply);
    while (!text.isEmpty() && (text.front() == u'!' || text.front() == u'R' || text.front() == u'S'))
        text = text.mid(1);
    if (const qsizetype end = text.indexOf(u';'); end >= 0)
        text = text.left(end);
    std::vector<int> values;
    for (QStringView field : text.split(u',')) {
        if (values.size() == kMachineParameterCount)
            break;
        values.push_back(CAtoi(field));
    }
    return values;
}

QString MachineParameterText(int hundredths) { return CFormat("%gmm", hundredths / 100.0); }

int MachineParameterToSave(const QString& text)
{
    const double v = CAtof(text) * 100.0;
    // Whole numbers beyond an int are clamped, not undefined.
    return SaturateToInt(std::trunc(v > 0 ? v + 0.5 : v - 0.5));
}

int MachineParameterToCheck(const QString& text) { return SaturateToInt(std::trunc(CAtof(text) * 100.0 + 0.5)); }

QString SaveMachineParametersCommand(const MachineParameters& values)
{
    QString out = QStringLiteral("!SS");
    for (int v : values)
        out += CFormat("%d,", v);
    out[out.size() - 1] = u';';
    return out + QStringLiteral("!BP1;");
}

} // namespace vm
