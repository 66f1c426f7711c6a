#pragma once
// The mask behind the masked edit: one element per character of the shown
// text, literals between input positions, and every editing command worked
// out on the elements alone. The edit control only renders the result.

#include <QChar>
#include <QString>
#include <functional>
#include <vector>

class QLocale;

// One mask element.
struct CMaskData {
    enum Type : int {
        DecimalSeparator = 0, // "."
        ThousandsSeparator = 1, // ","
        TimeSeparator = 2, // ":"
        DateSeparator = 3, // "/"
        Digit = 4, // "#"
        AlphaNumeric = 5, // "A"
        Alpha = 6, // "?"
        AlphaUpper = 7, // ">"
        AlphaLower = 8, // "<"
        AnyCharacter = 9, // "&"
        EscapedLiteral = 10, // "\" and the character after it
        Literal = 11, // any other character
    };

    int m_nType = Literal;
    // The literal shown, or the character entered (the prompt while empty).
    QChar m_chValue = QChar(0);

    bool IsInput() const { return m_nType >= Digit && m_nType <= AnyCharacter; }
};

namespace vm {

// Where the caret goes after an editing command, whether the command refused
// the key (the control then sounds its warning), and whether the text is to
// be shown again (a key refused before any change only moves the caret).
struct MaskEditResult {
    int caret = 0;
    bool bad = false;
    bool render = true;
};

class MaskModel {
public:
    MaskModel() = default;

    // Replaces the mask; an empty text leaves no elements (a plain edit).
    void ParseMask(const QString& mask);
    void ClearMask() { m_elements.clear(); }
    bool HasMask() const { return !m_elements.empty(); }
    int Count() const { return int(m_elements.size()); }
    const CMaskData& Element(int index) const { return m_elements[size_t(index)]; }
    bool IsInput(int index) const { return index >= 0 && index < Count() && Element(index).IsInput(); }
    int InputCount(int start, int end) const;

    QChar PromptSymbol() const { return m_chPrompt; }
    // Empty positions showing the old prompt show the new one. Refuses NUL,
    // line feed, carriage return and DEL (the prompt stays).
    bool SetPromptSymbol(QChar prompt = QChar(u'_'));
    bool InsertMode() const { return m_bInsertMode; }
    void SetOptionFlag(bool insert) { m_bInsertMode = insert; }

    // The characters the separator literals show in masks parsed afterwards.
    void SetSeparators(QChar decimal, QChar thousands, QChar time, QChar date);
    void SetSeparatorsFrom(const QLocale& locale);

    static bool IsValid(int type, QChar c);
    bool Accepts(int type, QChar c) const { return c == m_chPrompt || IsValid(type, c); }

    // The owner's own rule for what an input position takes (by its index
    // in the shown text), beyond the kind of character its mask asks for;
    // the prompt is always taken. Without one the mask alone decides.
    using InputRule = std::function<bool(int index, QChar c)>;
    void SetInputRule(InputRule rule) { m_rule = std::move(rule); }

    // Fills the input positions from text; false when a character had to be
    // skipped, or was of the position's kind but refused by the input rule
    // (that position is left empty, so the rest stay at their places).
    // Unless raw, the prompt characters are removed first.
    bool SetEnteredData(const QString& text, bool raw);
    QString GetEnteredData() const;
    QString GetDisplayText() const;
    // text without the mask's literal runs that stand at their own places.
    QString MergeText(const QString& text) const;
    // A text set from outside: literals stripped, then put in raw.
    void SetText(const QString& text) { SetEnteredData(MergeText(text), true); }

    bool IsEmpty(int index) const { return IsInput(index) && Element(index).m_chValue == m_chPrompt; }
    bool AllEmpty() const;

    // The first input position at or after p (the element count when none).
    int CaretToInput(int p) const;
    // Where the caret settles after moving left onto p.
    int CaretBack(int p) const;
    // The first empty input position at or after p (the element count when none).
    int FirstEmptyAtOrAfter(int p) const;

    // Deletes the input positions in [start, end), moving the ones behind
    // left; returns how many input positions the range held.
    int DeleteRange(int start, int end);
    // Inserts c before the first input position at or after p; returns the
    // index c went to, or -1 (nothing changed) when a character would not fit.
    int InsertAt(QChar c, int p);
    // Overwrites input position p; -1 when p is no input position or c does not fit.
    int OverwriteAt(QChar c, int p);

    // The editing commands, on the selection [start, end) (start == end: the caret).
    MaskEditResult KeyDelete(int start, int end);
    MaskEditResult KeyBackspace(int start, int end);
    MaskEditResult TypeChar(QChar c, int start, int end);
    // Cut and Clear.
    MaskEditResult DeleteSelection(int start, int end);
    // clip is what the platform pastes over the selection.
    MaskEditResult Paste(const QString& clip, int start, int end);

private:
    int Clamp(int p) const { return p < 0 ? 0 : (p > Count() ? Count() : p); }
    bool RuleTakes(int index, QChar c) const { return !m_rule || m_rule(index, c); }

    std::vector<CMaskData> m_elements;
    QChar m_chPrompt = QChar(u' ');
    bool m_bInsertMode = true;
    InputRule m_rule;
    QChar m_chSeparators[4] = {QChar(u'.'), QChar(u','), QChar(u':'), QChar(u'/')};
};

} // namespace vm
