/*
 * Checks a cutter against the key at the pass step and builds the refusal text when it does not
 * fit. The suggested cutter is the largest of the offered ones that is smaller than the refused
 * one and that LargestFittingCutter accepts.
 */
#include "machine/jobs/cutterrefusal.h"

#include "framework/messagetexts.h"
#include "keymodel/cutterfit.h"
#include "keymodel/key.h"
#include "keymodel/keynumbers.h"

namespace vm {

std::vector<double> FlatOptionCutters() { return {1.0, 1.5, 2.0, 2.4, 2.5}; }
std::vector<double> DimpleOptionCutters() { return {1.0, 1.2, 1.4, 1.6, 2.5}; }

QString CutterRefusal(CKey& key, double cutter, double passStep, const std::vector<double>& offered)
{
    const CutterFit fit = CheckCutterFit(key, cutter, passStep);
    if (fit.fits)
        return {};
    // Cuts without positions have no place to name.
    if (!CutPositionsEntered(key))
        return PositionsNotEnteredText(key);
    // An empty narrowest place shows as "?" so the message still fills that argument.
    const QString where = fit.where.isEmpty() ? QStringLiteral("?") : fit.where;
    const QString size = QString::number(cutter);
    std::vector<double> smaller;
    // Only cutters smaller than the refused one are candidates; refusing 2.0 from the flat list
    // tries 1.0 and 1.5.
    for (double d : offered)
        if (d < cutter)
            smaller.push_back(d);
    if (const std::optional<double> largest = LargestFittingCutter(key, smaller, passStep))
        return msg::Text(msg::kCutterTooLarge).arg(size, key.m_strName, where, QString::number(*largest));
    return msg::Text(msg::kNoCutterFits).arg(size, key.m_strName, where);
}

} // namespace vm
