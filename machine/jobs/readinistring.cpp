/*
 * Finds one value by section and key in ini text with a single-pass character state machine. The
 * handheld wrapper decodes the file through the code page, folds CR LF to LF and cuts the value to
 * the caller's buffer size.
 */
#include "machine/jobs/readinistring.h"

#include "framework/outsidefile.h"
#include "platform/ansicodec.h"

#include <QFile>
#include <optional>

namespace vm {
namespace {

std::optional<QString> Find(const QString& text, const QString& section, const QString& key)
{
    // A section name runs to its ']' and the rest of that line is skipped. Lines are read as
    // key=value only inside the named section.
    enum class State { Outside, SectionName, LineStart, KeyName, Value, SkipLine, SkipLineInSection };
    State state = State::Outside;
    QString word;
    for (const QChar c : text) {
        const bool lineEnd = c == u'\n';
        switch (state) {
        case State::Outside:
            if (c == u';')
                state = State::SkipLine;
            else if (c == u'[') {
                word.clear();
                state = State::SectionName;
            }
            break;
        case State::SectionName:
            if (c == u']')
                state = word == section ? State::SkipLineInSection : State::SkipLine;
            else
                word += c;
            break;
        case State::SkipLine:
            if (lineEnd)
                state = State::Outside;
            break;
        case State::SkipLineInSection:
            if (lineEnd)
                state = State::LineStart;
            break;
        case State::LineStart:
            // The next section ends the search, so a key in a later section of the same name is
            // never found.
            if (c == u'[')
                return std::nullopt;
            if (c == u';')
                state = State::SkipLineInSection;
            else if (!lineEnd) {
                // The key begins with the line's first character, so spaces before it or before
                // '=' are part of the name compared.
                word = c;
                state = State::KeyName;
            }
            break;
        case State::KeyName:
            if (lineEnd)
                state = State::LineStart;
            else if (c == u'=') {
                state = word == key ? State::Value : State::SkipLineInSection;
                word.clear();
            } else
                word += c;
            break;
        case State::Value:
            // The value is everything after the first '=' up to the line end, spaces included.
            if (lineEnd)
                return word;
            word += c;
            break;
        }
    }
    // A value on a last line without a line end still counts.
    if (state == State::Value)
        return word;
    return std::nullopt;
}

} // namespace

QString FindIniValue(const QString& text, const QString& section, const QString& key, const QString& defaultValue)
{
    return Find(text, section, key).value_or(defaultValue);
}

int ReadIniString(const QString& section, const QString& key, const QString& defaultValue, QString& buffer,
                  int size, const QString& file)
{
    buffer.clear();
    // A size of 0 or less returns 0 with an empty buffer, without reading the file.
    if (size <= 0)
        return 0;
    QByteArray bytes;
    QString value = defaultValue;
    if (ReadOutsideFile(file, kSettingsFileCap, bytes) == FileRead::Ok) {
        QString text = AnsiCodec::Decode(bytes);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        value = FindIniValue(text, section, key, defaultValue);
    }
    // Example: a size of 260 keeps at most 259 characters.
    buffer = value.left(size - 1);
    return static_cast<int>(buffer.size());
}

} // namespace vm
