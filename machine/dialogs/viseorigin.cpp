#include "machine/dialogs/viseorigin.h"

#include "framework/profile.h"
#include "machine/link/machinesettings.h"
#include "machine/dialogs/spintext.h"
#include "platform/cnumber.h"
#include "platform/edition.h"

namespace vm {
namespace {

// The handheld knows machine models 0 to 2; any other has no factory origins.
int ModelOf(const Profile& profile)
{
    const int model = ReadSettingInt(profile, setting::Model, ReadSite::ClampDialogs);
    return IsHandheld() && model == ModelK46 ? ModelNone : model;
}

} // namespace

ViseOrigin::ViseOrigin(const Profile& profile)
    : m_model(ModelOf(profile)), m_factory(FactoryOriginsOfModel(m_model))
{
    for (int k = 1; k <= kStopCount; ++k) {
        const double factory = m_factory.x[k - 1];
        const QString stored = ReadSettingText(profile, setting::OrgX[k - 1], CFormat("%gmm", factory));
        m_corrections[k - 1] = MillimetresOf(stored) - factory;
    }
    // The factory's Y origin is 0 on every model: the table's default.
    const QString y = ReadSettingText(profile, setting::OrgY, ReadSite::ClampDialogs);
    m_yCorrection = MillimetresOf(y) - m_factory.y;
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
    const QString text = c ? CorrectionText(*c) : QString();
    XTextChanged(text);
    return text;
}

void ViseOrigin::XTextChanged(const QString& text) { m_corrections[m_stop - 1] = ParseMillimetres(text); }

QString ViseOrigin::XSpin(const QString& text, int direction)
{
    const QString result = StepMillimetres(text, direction > 0 ? 0.05 : -0.05, "%.2f");
    XTextChanged(result);
    return result;
}

QString ViseOrigin::YSpin(const QString& text, int direction)
{
    return StepMillimetres(text, direction > 0 ? -0.05 : 0.05, "%.2f");
}

void ViseOrigin::Reset() { m_corrections.fill(0.0); }

LengthRange ViseOrigin::XRange(int stop) const
{
    return MachineRange(quantity::Position).Less(stop >= 1 && stop <= kStopCount ? m_factory.x[stop - 1] : 0.0);
}

LengthRange ViseOrigin::YRange() const { return MachineRange(quantity::Position).Less(m_factory.y); }

ViseOrigin::Refusal ViseOrigin::FirstRefusedStop() const
{
    for (int k = 1; k <= kStopCount; ++k) {
        const std::optional<double>& c = m_corrections[k - 1];
        if (!c)
            return {k, NotANumberMessage()};
        if (!XRange(k).Contains(*c))
            return {k, RangeMessage(XRange(k))};
    }
    return {};
}

bool ViseOrigin::Save(Profile& profile, const QString& yText) const
{
    const std::optional<double> y = ParseMillimetres(yText);
    if (FirstRefusedStop().stop != 0 || !y || !YRange().Contains(*y))
        return false;
    for (int k = 1; k <= kStopCount; ++k)
        WriteSetting(profile, setting::OrgX[k - 1], CFormat("%.10g", *m_corrections[k - 1] + m_factory.x[k - 1]));
    WriteSetting(profile, setting::OrgY, CFormat("%.10g", *y + m_factory.y));
    return true;
}

} // namespace vm
