/*
 * Holds a parsed mask as one element per shown character: a separator, a literal, or an input
 * place holding a character or the prompt. Edits are built on SetEnteredData. Deleting and
 * inserting collect the input characters in order, change them, and refill every place from the
 * first, so later characters shift across literals. The key handlers clamp and order the
 * selection, choose the range to change and return a MaskEditResult with the new caret.
 */
#include "widgets/maskmodel.h"

#include <QLocale>
#include <algorithm>

namespace vm {

namespace {

// Upper and lower alpha places store their character case-converted; other places keep it as
// given.
QChar Converted(int type, QChar c)
{
    if (type == CMaskData::AlphaUpper)
        return c.toUpper();
    if (type == CMaskData::AlphaLower)
        return c.toLower();
    return c;
}

// The first character of a time or date format that is not part of a field
// or a quoted text: the separator the locale puts between the fields.
QChar FormatSeparator(const QString& format, QChar fallback)
{
    // Example: "dd.MM.yyyy" gives '.', while a format of only letters, spaces and quoted text
    // gives the fallback.
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && !c.isLetter() && !c.isSpace())
            return c;
    }
    return fallback;
}

QChar FirstOf(const QString& text, QChar fallback)
{
    return text.isEmpty() ? fallback : text.front();
}

} // namespace

void MaskModel::ParseMask(const QString& mask)
{
    m_elements.clear();
    m_elements.reserve(size_t(mask.size()));
    for (qsizetype i = 0; i < mask.size(); ++i) {
        CMaskData e;
        const QChar ch = mask[i];
        switch (ch.unicode()) {
        case u'.': e.m_nType = CMaskData::DecimalSeparator; break;
        case u',': e.m_nType = CMaskData::ThousandsSeparator; break;
        case u':': e.m_nType = CMaskData::TimeSeparator; break;
        case u'/': e.m_nType = CMaskData::DateSeparator; break;
        case u'#': e.m_nType = CMaskData::Digit; break;
        case u'A': e.m_nType = CMaskData::AlphaNumeric; break;
        case u'?': e.m_nType = CMaskData::Alpha; break;
        case u'>': e.m_nType = CMaskData::AlphaUpper; break;
        case u'<': e.m_nType = CMaskData::AlphaLower; break;
        case u'&': e.m_nType = CMaskData::AnyCharacter; break;
        case u'\\':
            // A backslash with nothing behind it stands for itself.
            if (i + 1 < mask.size()) {
                e.m_nType = CMaskData::EscapedLiteral;
                // The escaped character is shown as it stands, even a mask symbol or a separator
                // sign.
                e.m_chValue = mask[++i];
            } else {
                e.m_nType = CMaskData::Literal;
                e.m_chValue = ch;
            }
            break;
        default: e.m_nType = CMaskData::Literal; e.m_chValue = ch; break;
        }
        // Types up to DateSeparator index the separator table directly, in the order SetSeparators
        // fills it; input places start out showing the prompt.
        if (e.m_nType <= CMaskData::DateSeparator)
            e.m_chValue = m_chSeparators[e.m_nType];
        else if (e.IsInput())
            e.m_chValue = m_chPrompt;
        m_elements.push_back(e);
    }
}

int MaskModel::InputCount(int start, int end) const
{
    int n = 0;
    for (int i = std::max(start, 0); i < std::min(end, Count()); ++i)
        n += IsInput(i);
    return n;
}

bool MaskModel::SetPromptSymbol(QChar prompt)
{
    const char16_t u = prompt.unicode();
    // A null, line-break or DEL prompt is refused, and nothing changes.
    if (u == 0 || u == u'\n' || u == u'\r' || u == 0x7f)
        return false;
    // Only places showing the old prompt change; filled places keep their characters.
    for (CMaskData& e : m_elements)
        if (e.IsInput() && e.m_chValue == m_chPrompt)
            e.m_chValue = prompt;
    m_chPrompt = prompt;
    return true;
}

void MaskModel::SetSeparators(QChar decimal, QChar thousands, QChar time, QChar date)
{
    m_chSeparators[0] = decimal;
    m_chSeparators[1] = thousands;
    m_chSeparators[2] = time;
    m_chSeparators[3] = date;
}

void MaskModel::SetSeparatorsFrom(const QLocale& locale)
{
    SetSeparators(FirstOf(locale.decimalPoint(), m_chSeparators[0]),
                  FirstOf(locale.groupSeparator(), m_chSeparators[1]),
                  FormatSeparator(locale.timeFormat(QLocale::ShortFormat), m_chSeparators[2]),
                  FormatSeparator(locale.dateFormat(QLocale::ShortFormat), m_chSeparators[3]));
}

bool MaskModel::IsValid(int type, QChar c)
{
    switch (type) {
    case CMaskData::Digit: return c.isDigit();
    case CMaskData::AlphaNumeric: return c.isLetter() || c.isDigit();
    case CMaskData::Alpha:
    case CMaskData::AlphaUpper:
    case CMaskData::AlphaLower: return c.isLetter();
    // Any-character places take codes 32 to 126 and 128 to 255, so nothing beyond Latin-1.
    case CMaskData::AnyCharacter: {
        const char16_t u = c.unicode();
        return (u >= 32 && u <= 126) || (u >= 128 && u <= 255);
    }
    default: return false;
    }
}

bool MaskModel::SetEnteredData(const QString& text, bool raw)
{
    QString data = text;
    // Unless raw, prompt characters are dropped first, so a shown text packs its filled characters
    // towards the front.
    if (!raw)
        data.remove(m_chPrompt);
    bool ok = true;
    qsizetype k = 0;
    for (int index = 0; index < Count(); ++index) {
        CMaskData& e = m_elements[size_t(index)];
        if (!e.IsInput())
            continue;
        if (k >= data.size()) {
            e.m_chValue = m_chPrompt;
            continue;
        }
        // When the data runs out while skipping, the position keeps what it had.
        while (k < data.size()) {
            // Characters the place's type refuses are skipped, and ok turns false, until one fits.
            // Example: mask "##" with "a12" skips 'a', the places get '1' and '2', and the result
            // is false.
            const QChar c = data[k++];
            if (c == m_chPrompt) {
                e.m_chValue = c;
                break;
            }
            if (IsValid(e.m_nType, c)) {
                const QChar stored = Converted(e.m_nType, c);
                // Refused by the owner: the place stays empty rather than
                // taking the next character, which belongs to the next place.
                if (!RuleTakes(index, stored)) {
                    e.m_chValue = m_chPrompt;
                    ok = false;
                } else {
                    e.m_chValue = stored;
                }
                break;
            }
            ok = false;
        }
    }
    return ok;
}

QString MaskModel::GetEnteredData() const
{
    QString out;
    for (const CMaskData& e : m_elements)
        if (e.IsInput())
            out += e.m_chValue;
    return out;
}

QString MaskModel::GetDisplayText() const
{
    QString out;
    out.reserve(Count());
    for (const CMaskData& e : m_elements)
        out += e.m_chValue;
    return out;
}

// Strips the mask's literal runs from a shown-looking text wherever they sit in place. Example:
// mask "##-##" with "12-34" gives "1234", but "12x34" keeps its 'x' because it does not match. A
// literal run at the end of the mask is kept, as removal happens only on reaching the input after
// it.
QString MaskModel::MergeText(const QString& text) const
{
    QString out = text;
    qsizetype removed = 0;
    int runStart = -1;
    for (int i = 0; i < Count() && i < text.size(); ++i) {
        if (!Element(i).IsInput()) {
            if (runStart < 0)
                runStart = i;
            continue;
        }
        if (runStart >= 0) {
            const qsizetype at = runStart - removed;
            const qsizetype len = i - runStart;
            bool same = at + len <= out.size();
            for (qsizetype j = 0; same && j < len; ++j)
                same = out[at + j] == Element(runStart + int(j)).m_chValue;
            if (same) {
                out.remove(at, len);
                removed += len;
            }
            runStart = -1;
        }
    }
    return out;
}

bool MaskModel::AllEmpty() const
{
    for (int i = 0; i < Count(); ++i)
        if (IsInput(i) && !IsEmpty(i))
            return false;
    return true;
}

int MaskModel::CaretToInput(int p) const
{
    for (int i = std::max(p, 0); i < Count(); ++i)
        if (IsInput(i))
            return i;
    return Count();
}

// Gives p itself when p is an input place; otherwise the place just after the nearest input to its
// left; with no input to the left, the first input at or after p. Example: mask "#--#" with p = 2
// gives 1.
int MaskModel::CaretBack(int p) const
{
    p = std::max(p, 0);
    for (int i = std::min(p, Count() - 1); i >= 0; --i)
        if (IsInput(i))
            return i == p ? p : i + 1;
    return CaretToInput(p);
}

int MaskModel::FirstEmptyAtOrAfter(int p) const
{
    for (int i = std::max(p, 0); i < Count(); ++i)
        if (IsEmpty(i))
            return i;
    return Count();
}

// Removes the input characters inside [start, end) and refills from the first place, so those
// after the range move back. Returns how many places were removed; a range without input places
// changes nothing.
int MaskModel::DeleteRange(int start, int end)
{
    const int inside = InputCount(start, end);
    if (inside == 0)
        return 0;
    QString data;
    for (int i = 0; i < Count(); ++i)
        if (IsInput(i) && (i < start || i >= end))
            data += Element(i).m_chValue;
    SetEnteredData(data, true);
    return inside;
}

// Puts c before the first input at or after p and shifts the rest one place on, so the last
// place's character falls off. If any character is refused, the old content is restored and -1
// returned.
int MaskModel::InsertAt(QChar c, int p)
{
    const QString kept = GetEnteredData();
    QString data;
    int at = -1;
    for (int i = 0; i < Count(); ++i) {
        if (!IsInput(i))
            continue;
        if (at < 0 && i >= p) {
            at = i;
            data += c;
        }
        data += Element(i).m_chValue;
    }
    if (at < 0)
        return -1;
    if (!SetEnteredData(data, true)) {
        SetEnteredData(kept, true);
        return -1;
    }
    return at;
}

int MaskModel::OverwriteAt(QChar c, int p)
{
    if (!IsInput(p))
        return -1;
    CMaskData& e = m_elements[size_t(p)];
    if (c == m_chPrompt)
        e.m_chValue = c;
    else if (IsValid(e.m_nType, c) && RuleTakes(p, Converted(e.m_nType, c)))
        e.m_chValue = Converted(e.m_nType, c);
    else
        return -1;
    return p;
}

MaskEditResult MaskModel::KeyDelete(int start, int end)
{
    int s = Clamp(std::min(start, end));
    int e = Clamp(std::max(start, end));
    // With no selection, Delete removes the first input at or after the caret.
    if (s == e) {
        s = CaretToInput(s);
        e = std::min(s + 1, Count());
    } else {
        // A selection of literals only is slid right until it covers an input, so selecting a '-'
        // deletes the character after it.
        while (InputCount(s, e) == 0 && e < Count()) {
            ++s;
            ++e;
        }
    }
    DeleteRange(s, e);
    return {CaretToInput(s), false};
}

MaskEditResult MaskModel::KeyBackspace(int start, int end)
{
    int s = Clamp(std::min(start, end));
    int e = Clamp(std::max(start, end));
    if (s == e) {
        // Without a selection, the nearest input left of the caret is removed; at the start
        // nothing changes.
        for (int i = s - 1; i >= 0; --i) {
            if (IsInput(i)) {
                DeleteRange(i, i + 1);
                s = i;
                break;
            }
        }
    } else {
        // Likewise, Backspace slides a literal-only selection left onto the input before it.
        while (InputCount(s, e) == 0 && s > 0) {
            --s;
            --e;
        }
        DeleteRange(s, e);
    }
    return {CaretToInput(s), false};
}

MaskEditResult MaskModel::TypeChar(QChar c, int start, int end)
{
    const int s = Clamp(std::min(start, end));
    const int e = Clamp(std::max(start, end));
    int at;
    if (s == e) {
        // Typing on a literal is refused without a redraw.
        if (!IsInput(s))
            return {CaretToInput(s), true, false};
        at = m_bInsertMode ? InsertAt(c, s) : OverwriteAt(c, s);
    } else {
        // Typing over a selection always inserts, whatever the mode.
        if (InputCount(s, e) == 0)
            return {CaretToInput(s), true, false};
        DeleteRange(s, e);
        at = InsertAt(c, s);
    }
    // On success the caret moves past the place typed, skipping literals.
    if (at < 0)
        return {CaretToInput(s), true};
    return {CaretToInput(at + 1), false};
}

MaskEditResult MaskModel::DeleteSelection(int start, int end)
{
    const int s = Clamp(std::min(start, end));
    DeleteRange(s, Clamp(std::max(start, end)));
    return {CaretToInput(s), false};
}

MaskEditResult MaskModel::Paste(const QString& clip, int start, int end)
{
    const int s = Clamp(std::min(start, end));
    const int e = Clamp(std::max(start, end));
    const QString shown = GetDisplayText();
    // The clipboard text replaces the selection within the shown text, which is then read back as
    // a whole; the caret goes to the first empty place at or after the paste start.
    const QString pasted = shown.left(s) + clip + shown.mid(e);
    // The literals are stripped as for a text set from outside, so that a
    // pasted copy of a filled entry does not feed its literals to the inputs.
    SetEnteredData(MergeText(pasted), false);
    return {FirstEmptyAtOrAfter(s), false};
}

} // namespace vm
