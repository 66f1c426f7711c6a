#include "desktop/commandline.h"

#include <QFileInfo>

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

bool NamesKeyFile(const QString& argument, const QString& extension)
{
    return !extension.isEmpty() && argument.endsWith(extension, Qt::CaseInsensitive) && QFileInfo(argument).isFile();
}

void ParsePresetList(const QString& list, CommandLinePresets& presets)
{
    // Tokens are views into the list, each looked at once: a long list costs
    // its length, not its length times its tokens.
    for (const QStringView token : QStringView(list).split(u',')) {
        // Not the text after the marker: a token "xmk:AB" gives "k:AB".
        const QString value = token.mid(3).trimmed().toString();
        if (token.contains(QLatin1String("mk:")))
            presets.maker = value;
        else if (token.contains(QLatin1String("md:")))
            presets.model = value;
        else if (token.contains(QLatin1String("bt:")))
            presets.bitting = value;
    }
}

} // namespace vm
