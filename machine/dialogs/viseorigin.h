#pragma once
// The clamp origin setting without its window: the five stop positions and
// the key centre line held as corrections against the factory values of the
// machine model, the profile keeping the absolute positions. The texts show
// corrections to 0.01 mm; a text that still shows the stored value keeps it
// to its last digit, and a value nobody changed is stored as it was.

#include "machine/jobs/clamprules.h"
#include "machine/link/machinelength.h"

#include <QString>
#include <optional>

namespace vm {

class Profile;

class ViseOrigin {
public:
    // Reads MACHINING/MODEL (default 2), OrgX1 to OrgX5 and OrgY (default
    // the factory value as "%gmm") and starts at stop 4.
    explicit ViseOrigin(const Profile& profile);

    int Model() const { return m_model; }
    const FactoryOrigins& Factory() const { return m_factory; }
    int CurrentStop() const { return m_stop; }

    // The correction of stop 1 to 5; none while its text is not a number.
    std::optional<double> Correction(int stop) const;
    // The Y correction as read at opening (0 after a reset).
    double StoredYCorrection() const { return m_yBaseline; }

    // Makes a stop current and gives its X text ("%.2fmm"; empty when its
    // correction is not a number).
    QString ShowStop(int stop);
    // The X text changed (by the operator or by ShowStop): its number is the
    // current stop's correction, unless it still shows the stored one, which
    // is then kept in full.
    void XTextChanged(const QString& text);
    // The X spin: the right arrow (+1) adds 0.05 mm, the left (-1) subtracts.
    // Returns the new text; its number is the current stop's correction.
    QString XSpin(const QString& text, int direction);
    // The Y spin: the up arrow (+1) subtracts 0.05 mm, the down arrow adds.
    static QString YSpin(const QString& text, int direction);
    // All corrections 0; the texts to show are "0.00mm".
    void Reset();

    // What a stop's correction or the Y correction may be once the operator
    // changes it: a correction within a few millimetres of the factory
    // position (the position itself, along the machine, for a model without
    // factory positions).
    LengthRange XRange(int stop) const;
    LengthRange YRange() const;

    // The first stop (1 to 5) whose correction cannot be saved, with the
    // reason; stop 0 when all can. A stored value left unchanged is kept as
    // it was, whatever it holds.
    struct Refusal {
        int stop = 0;
        QString message;
    };
    Refusal FirstRefusedStop() const;
    // Writes OrgX1 to OrgX5 and OrgY as correction plus factory value, with
    // up to ten digits and never an exponent ("%g" of the positions a clamp
    // has); a stored position kept unchanged is written with all its digits.
    // Writes nothing and returns false while a correction or the Y text
    // cannot be saved.
    bool Save(Profile& profile, const QString& yText) const;

    static QString CorrectionText(double correction);
    // Why the Y text cannot be saved, checked as the stops are; empty when it can.
    QString YRefusal(const QString& yText) const;

private:
    // The Y text's correction: the stored one while the text still shows it.
    std::optional<double> YCorrection(const QString& yText) const;

    int m_model;
    FactoryOrigins m_factory;
    // The positions the profile held (none where it held nothing), the
    // corrections a text showing them stands for, and the corrections now.
    std::array<std::optional<double>, kStopCount> m_stored{};
    std::array<double, kStopCount> m_baseline{};
    std::array<std::optional<double>, kStopCount> m_corrections{};
    std::optional<double> m_storedY;
    double m_yBaseline = 0.0;
    int m_stop = 4;
};

} // namespace vm
