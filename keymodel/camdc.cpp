#include "keymodel/camdc.h"

#include "platform/cnumber.h"

#include <cmath>
#include <cstdint>

using vm::CFormat;

namespace {

// Machine steps from a key of any geometry: sums and differences stay within
// the machine's 32-bit numbers instead of overflowing.
int Add(int a, int b) { return vm::SaturateToInt(static_cast<double>(a) + b); }
int Subtract(int a, int b) { return vm::SaturateToInt(static_cast<double>(a) - b); }
int Middle(int a, int b) { return static_cast<int>((static_cast<int64_t>(a) + b) / 2); }
int HalfSpan(int from, int to) { return static_cast<int>((static_cast<int64_t>(to) - from) / 2); }

} // namespace

void CCAMDC::Close()
{
    if (!m_bPolylineOpen)
        return;
    if (m_strOutput.endsWith(u','))
        m_strOutput[m_strOutput.size() - 1] = u';';
    m_bPolylineOpen = false;
}

void CCAMDC::ClosePolyline()
{
    if (m_strOutput.endsWith(u','))
        m_strOutput[m_strOutput.size() - 1] = u';';
    m_bPolylineOpen = false;
}

void CCAMDC::AppendFeed(int value)
{
    Close();
    m_strOutput += m_strSpeed;
    m_strOutput += CFormat("%d;", value);
}

void CCAMDC::SetFastFeed(bool on) { AppendFeed(on ? m_nFastFeed : m_nNormalFeed); }
void CCAMDC::SetSlowFeed(bool on) { AppendFeed(on ? m_nSlowFeed : m_nNormalFeed); }
void CCAMDC::SetDoubleFeed(bool on) { AppendFeed(on ? 2 * m_nNormalFeed : m_nNormalFeed); }

void CCAMDC::Delay(int value)
{
    Close();
    m_strOutput += CFormat("!DL%d;", value);
}

void CCAMDC::SetDepth(double mm)
{
    SetDepthSteps(MachineRound(mm * m_dScale));
}

void CCAMDC::SetDepthSteps(int steps)
{
    Close();
    m_strOutput += CFormat("!PZ%d;", MachineRound(steps * m_dFactorZ));
}

QPoint CCAMDC::MoveTo(int x, int y)
{
    Close();
    const int X = Add(MachineRound(x * m_dFactorX), m_ptOrigin.x());
    const int Y = Add(MachineRound(y * m_dFactorY), m_ptOrigin.y());
    m_strOutput += QLatin1String("PA;");
    m_strOutput += m_strPenUp;
    m_strOutput += CFormat("%d,%d;", X, Y);
    m_strOutput += m_strPenDown;
    m_strOutput += u';';
    const QPoint previous = m_ptLast;
    m_ptLast = QPoint(X, Y);
    return previous;
}

bool CCAMDC::LineTo(int x, int y)
{
    const int X = Add(MachineRound(x * m_dFactorX), m_ptOrigin.x());
    const int Y = Add(MachineRound(y * m_dFactorY), m_ptOrigin.y());
    const int dx = Subtract(X, m_ptLast.x());
    const int dy = Subtract(Y, m_ptLast.y());
    if (!m_bPolylineOpen) {
        m_strOutput += QLatin1String("PR;");
        m_strOutput += m_strPenDown;
    }
    m_strOutput += CFormat("%d,%d,", dx, dy);
    m_ptLast = QPoint(X, Y);
    m_bPolylineOpen = true;
    return true;
}

int CCAMDC::MachineX(double mm) const
{
    return Add(MachineRound(mm * m_dScale * m_dFactorX), m_ptOrigin.x());
}

int CCAMDC::MachineY(double mm) const
{
    return Add(MachineRound(mm * m_dScale * m_dFactorY), m_ptOrigin.y());
}

void CCAMDC::TravelToMm(double x, double y)
{
    Close();
    const int X = MachineX(x);
    const int Y = MachineY(y);
    m_strOutput += QLatin1String("PA;");
    m_strOutput += m_strPenUp;
    m_strOutput += CFormat("%d,%d;", X, Y);
    m_ptLast = QPoint(X, Y);
}

void CCAMDC::DrawEllipse(const CRectD& rect)
{
    Close();
    const int L = MachineX(rect.left), R = MachineX(rect.right);
    m_strOutput += CFormat("CI%d;", HalfSpan(L, R));
    // The machine's circle runs through the pen and brings it back where it
    // began, so the last point stays. (The bounding box's right-most point,
    // rounded once, can lie a step from there; relative moves measured from
    // it would carry that step on with every circle.)
}

void CCAMDC::DrawArc(const CRectD& rect, double startX, double startY, double endX, double endY)
{
    Close();
    const int L = MachineX(rect.left), R = MachineX(rect.right);
    const int T = MachineY(rect.top), B = MachineY(rect.bottom);
    const QPoint centre(Middle(L, R), Middle(T, B));
    const QString sweep = CFormat("%g", ArcSweepDegrees({startX, startY}, {endX, endY}, rect.CenterPoint()));
    m_strOutput += CFormat("AA%d,%d,", centre.x(), centre.y()) + sweep + u';';
    // The machine turns the pen about the centre by the sweep as written, in
    // its positive (counter-clockwise) direction; the pen ends there, which
    // the end point in millimetres rounded once need not be.
    const double a = sweep.toDouble() * M_PI / 180.0;
    const double rx = double(m_ptLast.x()) - centre.x(), ry = double(m_ptLast.y()) - centre.y();
    m_ptLast = QPoint(Add(centre.x(), vm::SaturateToInt(std::round(rx * std::cos(a) - ry * std::sin(a)))),
                      Add(centre.y(), vm::SaturateToInt(std::round(rx * std::sin(a) + ry * std::cos(a)))));
}
