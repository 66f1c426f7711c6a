// Random masks and key sequences on the mask model: nothing may crash, and
// after every command the text still follows the mask.
//
// Input: mask length, mask bytes, a flags byte (mode, prompt), then commands
// of one code byte and their parameter bytes.
#include "widgets/maskmodel.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// CHECK writes the file, line and failed condition and then aborts, so the fuzzer records a crash;
// the do/while(0) wrapper lets it stand as one statement, as in the if/else of the
// insert/overwrite command.
#define CHECK(cond)                                                                                                    \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #cond);                                            \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)

// Mask characters: every kind of element, and a few plain literals.
const char16_t kMaskChars[] = u".,:/#A?><&\\-x5_ \u00e9";
// Characters typed, pasted and set: of every class the inputs judge.
const char16_t kDataChars[] = u"0123456789aZq_ -*5.\u00e9\u00df\u4e2d\u0663\u0130\u01c5\x01\x7f\x80\u00ff\u0100\n";
// The embedded NUL and the newline are candidates too, because the size minus one drops only the
// terminating NUL, leaving eight choices.
const char16_t kPrompts[] = u" _*5a\n\0\x7f";

// Input hands out the fuzz bytes in order, and every read past the end gives 0, so a short input
// never fails; it just reads as zeros.
class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_pos >= m_size; }
    uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    QChar Char()
    {
        const uint8_t b = Byte();
        // For example, bytes f0 12 34 give U+1234. A lone surrogate is possible too, which the
        // table never yields.
        if (b >= 0xf0) { // now and then any 16-bit unit
            const uint8_t high = Byte();
            return QChar(char16_t((high << 8) | Byte()));
        }
        return QChar(kDataChars[b % (sizeof(kDataChars) / sizeof(char16_t) - 1)]);
    }
    QString Text()
    {
        QString s;
        // Length 0..11, with each character read by Char.
        for (int n = Byte() % 12; n > 0; --n)
            s += Char();
        return s;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Checker keeps a reference to the model and the element values recorded right after ParseMask,
// against which literals are compared.
struct Checker {
    const vm::MaskModel& m;
    std::vector<QChar> literals; // as parsed

    // The checks are: the shown text has one character per element, and literals are unchanged
    // since parsing. Each input holds either the prompt or a character valid for its type, in the
    // right case. The entered data has one character per input.
    void Text() const
    {
        const QString shown = m.GetDisplayText();
        CHECK(shown.size() == m.Count());
        int inputs = 0;
        for (int i = 0; i < m.Count(); ++i) {
            const CMaskData& e = m.Element(i);
            CHECK(shown[i] == e.m_chValue);
            if (!e.IsInput()) {
                // No command may rewrite a literal, so the values recorded before any edit stay
                // the reference.
                CHECK(e.m_chValue == literals[size_t(i)]);
                continue;
            }
            ++inputs;
            const QChar v = e.m_chValue;
            if (v == m.PromptSymbol())
                continue;
            CHECK(vm::MaskModel::IsValid(e.m_nType, v));
            CHECK(e.m_nType != CMaskData::AlphaUpper || v == v.toUpper());
            CHECK(e.m_nType != CMaskData::AlphaLower || v == v.toLower());
        }
        CHECK(m.GetEnteredData().size() == inputs);

        // What the control holds goes back in unchanged, raw or as shown text.
        vm::MaskModel again = m;
        // The round trip runs on a copy so that it cannot disturb the model under test.
        CHECK(again.SetEnteredData(m.GetEnteredData(), true));
        CHECK(again.GetDisplayText() == shown);
        again.SetText(shown);
        CHECK(again.GetDisplayText() == shown);
    }

    void Caret(int caret) const
    {
        CHECK(caret >= 0 && caret <= m.Count());
        // After an edit the caret must sit on an input position or just past the end.
        CHECK(caret == m.Count() || m.IsInput(caret));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in(data, size);
    QString mask;
    for (int n = in.Byte() % 24; n > 0; --n) {
        const uint8_t b = in.Byte();
        // Bytes from 0xf0 up give U+0170..U+017F, characters the mask table lacks, to reach the
        // parser's handling of unknown characters.
        mask += b >= 0xf0 ? QChar(char16_t(0x80 + b)) : QChar(kMaskChars[b % (sizeof(kMaskChars) / sizeof(char16_t) - 1)]);
    }
    vm::MaskModel m;
    const uint8_t flags = in.Byte();
    // Bit 0 is the same option that command 7 toggles against InsertMode.
    m.SetOptionFlag(flags & 1);
    // The other seven bits pick one of the eight prompts: (flags >> 1) % 8.
    m.SetPromptSymbol(QChar(kPrompts[(flags >> 1) % (sizeof(kPrompts) / sizeof(char16_t) - 1)]));
    m.ParseMask(mask);

    Checker check{m, {}};
    for (int i = 0; i < m.Count(); ++i)
        check.literals.push_back(m.Element(i).m_chValue);
    check.Text();

    // Selection ends a little outside the text as well.
    auto pos = [&] { return int(in.Byte() % uint8_t(m.Count() + 3)) - 1; };
    // At most 256 commands run per input. pos gives -1..Count+1; with 5 elements, byte % 8 - 1
    // spans -1..6.
    for (int steps = 0; !in.Empty() && steps < 256; ++steps) {
        const uint8_t op = in.Byte();
        // Command 9 also reads bit 0x10 of the same byte to choose insert or overwrite; op 9 has
        // it clear and op 21 has it set.
        switch (op % 12) {
        case 0: {
            const QChar c = in.Char();
            const int s = pos(), e = pos();
            const QString before = m.GetDisplayText();
            const vm::MaskEditResult r = m.TypeChar(c, s, e);
            check.Caret(r.caret);
            // The text is compared only when nothing was selected, since a rejected character with
            // a selection is not required to leave the text as it was.
            CHECK(!r.bad || s != e || m.GetDisplayText() == before);
            break;
        }
        case 1: { const int s = pos(); check.Caret(m.KeyDelete(s, pos()).caret); break; }
        case 2: { const int s = pos(); check.Caret(m.KeyBackspace(s, pos()).caret); break; }
        case 3: { const int s = pos(); check.Caret(m.DeleteSelection(s, pos()).caret); break; }
        case 4: {
            const QString clip = in.Text();
            const int s = pos();
            const int caret = m.Paste(clip, s, pos()).caret;
            // Paste is held to a stricter rule than Caret: it must end on an empty input or at the
            // end.
            CHECK(caret == m.Count() || m.IsEmpty(caret));
            break;
        }
        case 5: m.SetText(in.Text()); break;
        case 6: { const QString t = in.Text(); m.SetEnteredData(t, in.Byte() & 1); break; }
        case 7: m.SetOptionFlag(!m.InsertMode()); break;
        case 8: {
            const QChar old = m.PromptSymbol();
            const QChar c = in.Char();
            // A refused prompt must leave the previous one in place.
            if (!m.SetPromptSymbol(c))
                CHECK(m.PromptSymbol() == old);
            break;
        }
        case 9: {
            const QChar c = in.Char();
            const int p = pos();
            const QString before = m.GetDisplayText();
            const int at = (op & 0x10) ? m.InsertAt(c, p) : m.OverwriteAt(c, p);
            // A negative position means the character was refused and nothing changed; otherwise
            // it landed on an input at or after p.
            if (at < 0)
                CHECK(m.GetDisplayText() == before);
            else
                CHECK(m.IsInput(at) && at >= p);
            break;
        }
        case 10: {
            const int p = pos();
            check.Caret(m.CaretToInput(p));
            // CaretBack is only checked to stay within 0..Count.
            const int back = m.CaretBack(p);
            CHECK(back >= 0 && back <= m.Count());
            break;
        }
        default: {
            const QString t = in.Text();
            CHECK(m.MergeText(t).size() <= t.size());
            const int s = pos(), e = pos();
            // The number of characters deleted must equal the number of inputs between the same
            // bounds.
            CHECK(m.DeleteRange(s, e) == m.InputCount(s, e));
            break;
        }
        }
        // The invariants are rechecked after every command, including the ones that only change
        // options.
        check.Text();
    }
    return 0;
}
