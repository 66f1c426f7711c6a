#pragma once
// The clamp origin setting without its window: the five stop positions and
// the key centre line held as corrections against the factory values of the
// machine model, the profile keeping the absolute positions.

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
    // The Y correction as read at opening.
    double StoredYCorrection() const { return m_yCorrection; }

    // Makes a stop current and gives its X text ("%.2fmm"; empty when its
    // correction is not a number). The text shown is what is kept, so the
    // correction is rounded to 0.01 mm.
    QString ShowStop(int stop);
    // The X text changed (by the operator or by ShowStop): its number is the
    // current stop's correction.
    void XTextChanged(const QString& text);
    // The X spin: the right arrow (+1) adds 0.05 mm, the left (-1) subtracts.
    // Returns the new text; its number is the current stop's correction.
    QString XSpin(const QString& text, int direction);
    // The Y spin: the up arrow (+1) subtracts 0.05 mm, the down arrow adds.
    static QString YSpin(const QString& text, int direction);
    // All corrections 0; the texts to show are "0.00mm".
    void Reset();

    // What a stop's correction or the Y correction may be: the position
    // they make with the factory value is one the machine can be sent.
    LengthRange XRange(int stop) const;
    LengthRange YRange() const;

    // The first stop (1 to 5) whose correction cannot be saved, with the
    // reason; stop 0 when all can.
    struct Refusal {
        int stop = 0;
        QString message;
    };
    Refusal FirstRefusedStop() const;
    // Writes OrgX1 to OrgX5 and OrgY as correction plus factory value, with
    // up to ten digits and never an exponent ("%g" of the positions a clamp
    // has). Writes nothing and returns false while a correction or the Y
    // text cannot be saved.
    bool Save(Profile& profile, const QString& yText) const;

    static QString CorrectionText(double correction);

private:
    int m_model;
    FactoryOrigins m_factory;
    std::array<std::optional<double>, kStopCount> m_corrections{};
    double m_yCorrection = 0.0;
    int m_stop = 4;
};

} // namespace vm
