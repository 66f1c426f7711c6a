/*
 * Decides whether every depth label a key's data command writes as a character can travel to the
 * machine, and builds the message that names the key and the first label that cannot.
 */
#include "keymodel/depthlabels.h"

#include "framework/messagetexts.h"
#include "keymodel/key.h"
#include "platform/ansicodec.h"

namespace vm {

bool IsMachineSafeLabel(char16_t label)
{
    const QChar ch(label);
    // A surrogate is only half of a UTF-16 pair, so it cannot stand as one label.
    if (!ch.isPrint() || ch.isSpace() || ch.isSurrogate())
        return false;
    if (label == u';' || label == u',' || label == u'!')
        return false;
    return AnsiCodec::Unencodable(QStringView(&label, 1)).isEmpty();
}

std::optional<char16_t> FindUnsafeDepthLabel(const CKey& key)
{
    // Labels are checked in CommandLabels order, so the first unsafe one found is reported.
    for (const QChar label : key.CommandLabels())
        if (!IsMachineSafeLabel(label.unicode()))
            return label.unicode();
    return std::nullopt;
}

QString UnsafeLabelMessage(const QString& keyName, char16_t label)
{
    return msg::Text(msg::kUnsafeKeyLabel).arg(keyName, NameCharacters(QStringView(&label, 1)));
}

} // namespace vm
