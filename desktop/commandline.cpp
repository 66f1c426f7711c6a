#include "desktop/commandline.h"

namespace vm {

std::optional<QString> PresetListArgument(const QStringList& arguments)
{
    for (const QString& a : arguments) {
        if (a.startsWith(u'/') || a.startsWith(u'-'))
            continue;
        if (a.isEmpty())
            return std::nullopt;
        return a;
    }
    return std::nullopt;
}

void ParsePresetList(const QString& list, CommandLinePresets& presets)
{
    QString rest = list;
    while (!rest.isEmpty()) {
        QString token;
        if (const qsizetype comma = rest.indexOf(u','); comma >= 0) {
            token = rest.left(comma);
            rest = rest.mid(comma + 1);
        } else {
            token = rest;
            rest.clear();
        }
        // Not the text after the marker: a token "xmk:AB" gives "k:AB".
        const QString value = token.mid(3).trimmed();
        if (token.contains(QLatin1String("mk:")))
            presets.maker = value;
        else if (token.contains(QLatin1String("md:")))
            presets.model = value;
        else if (token.contains(QLatin1String("bt:")))
            presets.bitting = value;
    }
}

} // namespace vm
