/*
 * Keeps the clamp origin corrections of one profile from opening to saving. The constructor turns
 * each stored absolute position into a correction against the model's factory value. The dialog
 * then drives ShowStop, XTextChanged, the spins and Reset, and Save writes correction plus factory
 * value back. Each stop keeps three values side by side: the stored position, the baseline
 * correction that position stands for, and the current correction, which is none while its text is
 * not a number.
 */
#include "machine/dialogs/viseorigin.h"

#include "framework/profile.h"
#include "machine/link/machinesettings.h"
#include "machine/dialogs/spintext.h"
#include "platform/cnumber.h"
#include "platform/edition.h"

#include <QLocale>

namespace vm {
namespace {

const QString kSection = QStringLiteral("MACHINING");

QString OrgXKey(int stop) { return QStringLiteral("OrgX%1").arg(stop); }

// The handheld knows machine models 0 to 2; any other has no factory origins.
int ModelOf(const Profile& profile)
{
    const int model = profile.GetInt(kSection, QStringLiteral("MODEL"), ModelK3);
    // On the handheld a stored ModelK46 becomes ModelNone, so its factory origins are those of
    // ModelNone.
    return IsHandheld() && model == ModelK46 ? ModelNone : model;
}

// A position as it was stored, to its last digit and without an exponent.
QString ExactNumber(double mm) { return QString::number(mm, 'f', QLocale::FloatingPointShortest); }

} // namespace

ViseOrigin::ViseOrigin(const Profile& profile)
    : m_model(ModelOf(profile)), m_factory(FactoryOriginsOfModel(m_model))
{
    for (int k = 1; k <= kStopCount; ++k) {
        const double factory = m_factory.x[k - 1];
        if (profile.Contains(kSection, OrgXKey(k)))
            m_stored[k - 1] = MillimetresOf(profile.GetString(kSection, OrgXKey(k), QString()));
        // Example: a stored 75.3 against a factory 75 gives a baseline of about 0.3, shown as
        // "0.30mm". A stop the profile lacks gets baseline 0, which is its factory position.
        m_baseline[k - 1] = m_stored[k - 1].value_or(factory) - factory;
        m_corrections[k - 1] = m_baseline[k - 1];
    }
    if (profile.Contains(kSection, QStringLiteral("OrgY")))
        m_storedY = MillimetresOf(profile.GetString(kSection, QStringLiteral("OrgY"), QString()));
    m_yBaseline = m_storedY.value_or(m_factory.y) - m_factory.y;
}

std::optional<double> ViseOrigin::Correction(int stop) const
{
    if (stop < 1 || stop > kStopCount)
        return std::nullopt;
    return m_corrections[stop - 1];
}

QString ViseOrigin::CorrectionText(double correction) { return CFormat("%.2fmm", correction); }

QString ViseOrigin::ShowStop(int stop)
{
    if (stop < 1 || stop > kStopCount)
        return {};
    m_stop = stop;
    const std::optional<double> c = m_corrections[stop - 1];
    // Sending the shown text through XTextChanged makes the correction what the text shows: a
    // baseline stays exact, and any other value becomes what its two-decimal text parses to.
    const QString text = c ? CorrectionText(*c) : QString();
    XTextChanged(text);
    return text;
}

void ViseOrigin::XTextChanged(const QString& text)
{
    // m_stop is 1 to 5 here: it starts at 4 and ShowStop sets only such values.
    const double baseline = m_baseline[m_stop - 1];
    // Comparing with the baseline's text, not the parsed number, keeps a baseline such as 75.3 -
    // 75 in full, so Save can still write 75.3 unchanged.
    m_corrections[m_stop - 1] = text == CorrectionText(baseline) ? std::optional<double>(baseline) : ParseMillimetres(text);
}

QString ViseOrigin::XSpin(const QString& text, int direction)
{
    const QString result = StepMillimetres(text, direction > 0 ? 0.05 : -0.05, "%.2f");
    // Passes the stepped text to the current stop so its correction follows the spin at once.
    XTextChanged(result);
    return result;
}

QString ViseOrigin::YSpin(const QString& text, int direction)
{
    return StepMillimetres(text, direction > 0 ? -0.05 : 0.05, "%.2f");
}

void ViseOrigin::Reset()
{
    // m_stored and m_storedY are kept, so a stored position that equals the factory value is still
    // written with its own digits.
    m_baseline.fill(0.0);
    m_corrections.fill(0.0);
    m_yBaseline = 0.0;
}

LengthRange ViseOrigin::XRange(int) const
{
    // Without factory positions the texts are the positions themselves.
    return m_model >= ModelK5 && m_model <= ModelK46 ? reach::OriginCorrection : reach::AlongX;
}

LengthRange ViseOrigin::YRange() const { return reach::OriginCorrection; }

ViseOrigin::Refusal ViseOrigin::FirstRefusedStop() const
{
    for (int k = 1; k <= kStopCount; ++k) {
        const std::optional<double>& c = m_corrections[k - 1];
        if (!c)
            return {k, NotANumberMessage()};
        // What nobody changed is kept as it was; only a change is checked.
        if (*c != m_baseline[k - 1] && !XRange(k).Contains(*c))
            return {k, RangeMessage(XRange(k))};
    }
    return {};
}

std::optional<double> ViseOrigin::YCorrection(const QString& yText) const
{
    return yText == CorrectionText(m_yBaseline) ? std::optional<double>(m_yBaseline) : ParseMillimetres(yText);
}

QString ViseOrigin::YRefusal(const QString& yText) const
{
    const std::optional<double> y = YCorrection(yText);
    if (!y)
        return NotANumberMessage();
    return *y != m_yBaseline && !YRange().Contains(*y) ? RangeMessage(YRange()) : QString();
}

bool ViseOrigin::Save(Profile& profile, const QString& yText) const
{
    const std::optional<double> y = YCorrection(yText);
    // These are the checks the dialog's OK makes. Passing them means every stop's correction holds
    // a number, so the dereference below has a value.
    if (FirstRefusedStop().stop != 0 || !YRefusal(yText).isEmpty())
        return false;
    // A stored position nobody changed keeps every digit it had.
    const auto text = [](const std::optional<double>& stored, double factory, double correction) {
        // Example: stored 75.3 with factory 75 and the correction untouched writes "75.3"; a
        // correction of 0.35 writes "75.35" through %.10g.
        return stored && *stored - factory == correction ? ExactNumber(*stored) : CFormat("%.10g", correction + factory);
    };
    for (int k = 1; k <= kStopCount; ++k)
        profile.WriteString(kSection, OrgXKey(k), text(m_stored[k - 1], m_factory.x[k - 1], *m_corrections[k - 1]));
    profile.WriteString(kSection, QStringLiteral("OrgY"), text(m_storedY, m_factory.y, *y));
    return true;
}

} // namespace vm
