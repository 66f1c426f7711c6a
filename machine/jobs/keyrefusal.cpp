/*
 * Picks the first reason a key must not become a job: impossible numbers, then an unsafe depth
 * label; an empty text means the key passes.
 */
#include "machine/jobs/keyrefusal.h"

#include "framework/messagetexts.h"
#include "keymodel/depthlabels.h"
#include "keymodel/key.h"
#include "keymodel/keynumbers.h"

#include <optional>

namespace vm {

QString NoCutsText()
{
    return msg::Text(msg::kNoCuts);
}

QString NoCutterPathText()
{
    return msg::Text(msg::kNoCutterPath);
}

QString KeyLabelRefusal(const CKey& key)
{
    const std::optional<char16_t> label = FindUnsafeDepthLabel(key);
    return label ? UnsafeLabelMessage(key.m_strName, *label) : QString();
}

QString KeyJobRefusal(const CKey& key, KeyUse use)
{
    bool unfinished = false;
    if (const QString fault = ImpossibleKeyNumbers(key, &unfinished);
        !fault.isEmpty() && !(unfinished && use == KeyUse::Program))
        return fault;
    return KeyLabelRefusal(key);
}

} // namespace vm
