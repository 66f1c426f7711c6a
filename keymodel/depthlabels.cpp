#include "keymodel/depthlabels.h"

#include "keymodel/key.h"
#include "platform/ansicodec.h"

namespace vm {

bool IsMachineSafeLabel(char16_t label)
{
    const QChar ch(label);
    if (!ch.isPrint() || ch.isSpace() || ch.isSurrogate())
        return false;
    if (label == u';' || label == u',' || label == u'!')
        return false;
    return AnsiCodec::Unencodable(QStringView(&label, 1)).isEmpty();
}

std::optional<char16_t> FindUnsafeDepthLabel(const CKey& key)
{
    for (const QChar label : key.CommandLabels())
        if (!IsMachineSafeLabel(label.unicode()))
            return label.unicode();
    return std::nullopt;
}

QString UnsafeLabelMessage(const QString& keyName, char16_t label)
{
    return QStringLiteral("The key %1 has the depth label %2, which the machine's commands cannot carry.\r\n"
                          "Nothing is sent or written for this key. Give the depth a letter or a digit "
                          "in the key editor (step 3).")
        .arg(keyName, NameCharacters(QStringView(&label, 1)));
}

} // namespace vm
