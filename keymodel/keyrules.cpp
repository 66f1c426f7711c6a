// Depth, code and key-data rules of the base class.
#include "keymodel/key.h"

#include "keymodel/depthlabels.h"
#include "platform/cnumber.h"

#include <algorithm>
#include <cmath>

namespace {

// Counts as far as the fixed arrays reach: a count that came from somewhere
// other than the file reader must not walk off them.
int CutsInUse(const CKey& key) { return std::clamp(key.m_nCutCount, 0, CKey::kMaxCuts); }
int DepthsInUse(const CKey& key) { return std::clamp(key.m_nDepthCount, 0, CKey::kMaxDepths); }

const CKey::Depths* DepthTable(const CKey& key, int side)
{
    if (side == 'A' || side == 'a')
        return &key.m_dDepthA;
    if (side == 'B' || side == 'b')
        return &key.m_dDepthB;
    return nullptr;
}

// A key without cuts has neither a first nor a last cut: both count as 0.
double FirstPosition(const CKey& key, const CKey::Cuts& positions)
{
    return CutsInUse(key) > 0 ? positions[0] : 0.0;
}

double LastPosition(const CKey& key, const CKey::Cuts& positions)
{
    const int c = CutsInUse(key);
    return c > 0 ? positions[static_cast<size_t>(c - 1)] : 0.0;
}

// Label characters that the masked edit would read as an input position, a
// locale separator or an escape; a backslash makes them plain literals.
bool IsMaskGrammar(QChar ch)
{
    switch (ch.unicode()) {
    case u'.': case u',': case u':': case u'/':
    case u'#': case u'A': case u'?': case u'>': case u'<': case u'&':
    case u'\\':
        return true;
    default:
        return false;
    }
}

// The mask of one side: each cut is fixed by its mask character, or free.
void AppendSideMask(QString& out, const QString& mask, int first, int cuts)
{
    for (int i = 0; i < cuts; ++i) {
        const qsizetype at = qsizetype(first) + i;
        const QChar ch = at < mask.size() ? mask.at(at) : QChar(u'_');
        if (ch == u'_') {
            out += u'A';
            continue;
        }
        if (IsMaskGrammar(ch))
            out += u'\\';
        out += ch;
    }
}

} // namespace

char16_t CKey::GetDepthLabel(int, int index) const
{
    const bool labelled = (m_nType >= TypeBitDouble && m_nType <= TypeLaserRoute)
                       || (m_nType >= TypeTibbe && m_nType <= TypeLDV);
    if (!labelled)
        return u'0';
    if (index < 0 || index >= kMaxDepths)
        return u'\0';
    return m_szDepthLabels[static_cast<size_t>(index)];
}

bool CKey::IsDepthDefined(int, int index) const
{
    if (m_nType >= TypeBitDouble && m_nType <= TypeLaserRoute) {
        if (index < 0 || index >= DepthsInUse(*this))
            return false;
        const auto i = static_cast<size_t>(index);
        return m_dDepthA[i] != 0.0 || m_dDepthB[i] != 0.0;
    }
    if (m_nType >= TypeTibbe && m_nType <= TypeLDV)
        return index + 1 <= m_nDepthCount;
    return true;
}

QString CKey::FormatDepth(double n) const
{
    // A depth number outside the label table (between 0 and 1, or beyond the
    // last label after fine adjustment) is shown as the number itself.
    if (n >= 1.0 && n < kMaxDepths + 1.0) {
        const char16_t label = m_szDepthLabels[static_cast<size_t>(n) - 1];
        if (label != u'\0') {
            QString text(QChar{label});
            const QString fraction = vm::CFormat("%g", n - 1.0);
            const qsizetype point = fraction.indexOf(u'.');
            if (point >= 0)
                text += fraction.mid(point);
            return text;
        }
    }
    return vm::CFormat("%g", n);
}

double CKey::InterpolateDepth(int side, double n) const
{
    const Depths* table = DepthTable(*this, side);
    const int c = DepthsInUse(*this);
    if (!table || c == 0)
        return 0.0;
    const Depths& t = *table;
    if (c == 1)
        return t[0];
    if (n < 1.0) {
        const double f = n - std::trunc(n);
        return t[0] - (f - 1.0) * (t[0] - t[1]);
    }
    if (n <= c) {
        const int i = static_cast<int>(n);
        const auto below = static_cast<size_t>(i - 1);
        if (n == i)
            return t[below];
        return t[below] + (n - i) * (t[below + 1] - t[below]);
    }
    // Above the table only the fraction extrapolates from the last step.
    const double f = n - std::trunc(n);
    const auto last = static_cast<size_t>(c - 1);
    return t[last] + f * (t[last] - t[last - 1]);
}

double CKey::GetDepthValue(int side, double n) const
{
    if (!DepthTable(*this, side))
        return 0.0;
    const double d = InterpolateDepth(side, n);
    const double half = m_dBladeWidth / 2.0;
    const bool sideA = side == 'A' || side == 'a';
    // Flat keys measure a depth from the opposite edge, the others from the
    // side's own edge.
    const bool fromOppositeEdge = m_nType == TypeBitDouble || m_nType == TypeBitSingle
                               || m_nType == TypeLaserOutside;
    if (fromOppositeEdge)
        return sideA ? half - d : d - half;
    return sideA ? d - half : half - d;
}

double CKey::GetBladeLength() const
{
    const bool tip = m_nAlignment != 0;
    auto governing = [&](const Cuts& positions) {
        return tip ? FirstPosition(*this, positions) : LastPosition(*this, positions);
    };
    double p = 0.0;
    switch (m_nSideMode) {
    case 0:
    case 2: p = governing(m_dPositionA); break;
    case 1: p = governing(m_dPositionB); break;
    case 3: p = std::max(governing(m_dPositionA), governing(m_dPositionB)); break;
    default: break;
    }
    return p + m_dTipDistance;
}

void CKey::SetCode(const QString& text)
{
    const int c = CutsInUse(*this);
    const int k = DepthsInUse(*this);
    const qsizetype length = text.size();
    // Signed on purpose: an empty text clears nothing.
    for (int i = 0; i < c && i < length - 1; ++i) {
        m_dBittingA[static_cast<size_t>(i)] = 0.0;
        m_dBittingB[static_cast<size_t>(i)] = 0.0;
    }
    for (qsizetype i = 0; i < length; ++i) {
        const QChar ch = text.at(i);
        if (ch == u'-')
            continue;
        int v = 0;
        if (ch != u'_') {
            for (int j = 0; j < k; ++j) {
                if (m_szDepthLabels[static_cast<size_t>(j)] == ch.unicode()) {
                    v = j + 1;
                    break;
                }
            }
        }
        const bool onSideA = i < c;
        switch (m_nSideMode) {
        case 0:
            if (onSideA)
                m_dBittingA[static_cast<size_t>(i)] = v;
            break;
        case 1:
            if (onSideA)
                m_dBittingB[static_cast<size_t>(i)] = v;
            break;
        case 2:
            if (onSideA) {
                m_dBittingA[static_cast<size_t>(i)] = v;
                m_dBittingB[static_cast<size_t>(i)] = v;
            }
            break;
        case 3:
            // Position c separates the sides and is never stored.
            if (onSideA)
                m_dBittingA[static_cast<size_t>(i)] = v;
            else if (i > c && i - c - 1 < c)
                m_dBittingB[static_cast<size_t>(i - c - 1)] = v;
            break;
        default:
            break;
        }
    }
}

namespace {

bool IsDepthLabelOf(const CKey& key, QChar ch)
{
    const int k = DepthsInUse(key);
    for (int j = 0; j < k; ++j)
        if (key.m_szDepthLabels[static_cast<size_t>(j)] == ch.unicode())
            return true;
    return false;
}

} // namespace

bool CKey::TakesBittingCharacter(int, QChar ch) const
{
    return ch == u'_' || IsDepthLabelOf(*this, ch) || ch == u'X';
}

QChar CKey::BittingLabel(double n, int depths) const
{
    const int k = std::min(DepthsInUse(*this), depths);
    if (!(n >= 1.0 && n <= k) || n != std::trunc(n))
        return u'_';
    const char16_t label = m_szDepthLabels[static_cast<size_t>(n - 1.0)];
    return label == u'\0' ? QChar(u'_') : QChar(label);
}

QString CKey::BittingText() const
{
    const int c = CutsInUse(*this);
    const auto side = [&](const Cuts& bitting) {
        QString text;
        for (int i = 0; i < c; ++i)
            text += BittingLabel(bitting[static_cast<size_t>(i)], kMaxDepths);
        return text;
    };
    switch (m_nSideMode) {
    case 1: return side(m_dBittingB);
    case 3: return side(m_dBittingA) + u'-' + side(m_dBittingB);
    default: return side(m_dBittingA);
    }
}

QString CKey::KeyCodeBitting(const QString& code) const
{
    const QString bitting = TranslateKeyCode(code.trimmed());
    // A shorter code would leave cuts as they were, a longer one would not
    // fit; a character the sums turn into no label would be cut as depth 0.
    const int pairs = CutsInUse(*this) / 2;
    if (bitting.isEmpty() || bitting.size() != 2 * qsizetype(pairs))
        return {};
    for (const QChar ch : bitting)
        if (!IsDepthLabelOf(*this, ch))
            return {};
    return bitting;
}

QString CKey::GetCode() const
{
    const bool coded = (m_nType >= TypeBitDouble && m_nType <= TypeLaserRoute)
                    || (m_nType >= TypeTibbe && m_nType <= TypeLDV);
    if (!coded)
        return {};
    const int c = CutsInUse(*this);
    QString mask;
    AppendSideMask(mask, m_strFixedDepthMask, 0, c);
    if (m_nSideMode == 3) {
        mask += u'-';
        AppendSideMask(mask, m_strFixedDepthMask, c + 1, c);
    }
    return mask;
}

QString CKey::CommandLabels() const
{
    QString labels;
    for (int i = 0; i < DepthsInUse(*this); ++i)
        if (const char16_t label = m_szDepthLabels[static_cast<size_t>(i)])
            labels += QChar(label);
    return labels;
}

double CKey::GetHeadMargin() const { return 3.5; }
// A decoded bitting from the machine is already a bitting text.
QString CKey::ConvertDecodedCode(const QString& text) const { return text; }
bool CKey::CanCutWithCutter(double) const { return true; }
// Empty: this type has no key-code translation.
QString CKey::TranslateKeyCode(const QString&) const { return {}; }
bool CKey::HasSecondStep() const { return false; }
