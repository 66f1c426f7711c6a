/*
 * Builds the wait dialog: static texts recoloured for contrast, a progress bar and a painted
 * background. The bar is either stepped by a timer kSteps times, every kTickMs, or set directly by
 * ShowCount. The background is a row-by-row gradient, or a flat fill on the handheld.
 * WorkerWaitWindow shares one State with the lambdas it queues on the application object, so the
 * dialog is created, updated and deleted on the application's thread. The shared pointer keeps
 * State alive after the WorkerWaitWindow itself is gone.
 */
#include "widgets/progressdlg.h"

#include "framework/dataexchange.h"
#include "platform/edition.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kProgressDialog = 236;
const QColor kText(64, 64, 64);
const QColor kHandheldFace(0, 64, 128);

// WCAG's contrast ratio of two colours.
double Contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            v /= 255.0;
            // sRGB linearisation: a channel of 128 gives 0.502, above 0.03928, so the result is
            // ((0.502 + 0.055) / 1.055)^2.4 ≈ 0.216.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double la = luminance(a), lb = luminance(b);
    // Lighter luminance over darker, each plus 0.05, so the ratio runs from 1 (same colour) to 21
    // (black on white).
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour wanted where text in it can be read on the background (4.5 to
// 1), else black or white, whichever stands out more.
QColor Readable(const QColor& wanted, const QColor& background)
{
    if (Contrast(wanted, background) >= 4.5)
        return wanted;
    // A tie goes to white.
    return Contrast(Qt::white, background) >= Contrast(Qt::black, background) ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace

CProgressDlg::CProgressDlg(QWidget* parent) : vm::Dialog(kProgressDialog, parent)
{
    // Static texts: dark grey, on the dialog's own background; on the
    // handheld's dark blue that cannot be read, and they take a readable colour.
    const QColor text = vm::IsHandheld() ? Readable(kText, kHandheldFace) : kText;
    for (int id : ItemIds())
        if (auto* label = itemAs<QLabel>(id)) {
            QPalette pal = label->palette();
            pal.setColor(QPalette::WindowText, text);
            label->setPalette(pal);
            // Without auto-fill the label paints no background of its own, so the dialog's
            // gradient shows through behind the text.
            label->setAutoFillBackground(false);
        }
}

void CProgressDlg::DoDataExchange(vm::DataExchange& dx) { vm::DDX_Text(dx, IDC_MESSAGE, m_strMessage); }

bool CProgressDlg::OnInitDialog()
{
    vm::Dialog::OnInitDialog();
    if (m_bProgress) {
        if (auto* bar = itemAs<QProgressBar>(IDC_PROGRESS)) {
            // The bar counts timer ticks: kSteps ticks of kTickMs fill it in 10 × 200 = 2000 ms.
            bar->setRange(0, kSteps);
            bar->setValue(0);
        }
        SetTimer(kTimer, kTickMs);
        ShowItem(IDC_PROGRESS, true);
    } else {
        ShowItem(IDC_PROGRESS, false);
    }
    // Only on the handheld does m_bKeepAwake decide whether this item shows; elsewhere it is left
    // as the template has it.
    if (vm::IsHandheld())
        ShowItem(IDC_KEEP_AWAKE, m_bKeepAwake);
    return true;
}

void CProgressDlg::OnTimer(int id)
{
    if (id != kTimer)
        return;
    ++m_nStep;
    if (auto* bar = itemAs<QProgressBar>(IDC_PROGRESS))
        bar->setValue(qMin(bar->value() + 1, bar->maximum()));
    if (m_nStep >= kSteps)
        KillTimer(kTimer);
}

void CProgressDlg::SetMessage(const QString& message)
{
    m_strMessage = message;
    SetItemText(IDC_MESSAGE, message);
    // repaint draws at once instead of waiting for the event loop.
    repaint();
}

void CProgressDlg::ShowCount(const QString& line, qint64 done, qint64 total)
{
    // ShowCount takes over the bar, so the self-filling timer stops here.
    KillTimer(kTimer);
    if (auto* bar = itemAs<QProgressBar>(IDC_PROGRESS)) {
        bar->setRange(0, 1000);
        // The bar is in tenths of a percent: done 3 of total 8 gives 3 × 1000 / 8 = 375. done is
        // clamped into [0, total], and a total of 0 or less shows an empty bar.
        bar->setValue(total > 0 ? static_cast<int>(std::clamp<qint64>(done, 0, total) * 1000 / total) : 0);
    }
    SetItemText(IDC_MESSAGE, m_strMessage + u'\n' + line);
}

QColor CProgressDlg::GradientRow(const QColor& face, int i, int h)
{
    // Integer steps from the face value towards the target: from 240 towards 0 at row 50 of 100
    // gives 240 − 240 × 50 / 100 = 120. The last row, h − 1, stops one step short of the target.
    auto channel = [i, h](int from, int to) { return from + (to - from) * i / h; };
    return QColor(channel(face.red(), 0), channel(face.green(), 128), channel(face.blue(), 192));
}

void CProgressDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    if (vm::IsHandheld()) {
        p.fillRect(r, kHandheldFace);
        return;
    }
    const QColor face = palette().color(QPalette::Button);
    const int h = r.height();
    for (int i = 0; i < h; ++i)
        p.fillRect(QRect(r.left(), r.top() + i, r.width(), 1), GradientRow(face, i, h));
}

void CProgressDlg::mousePressEvent(QMouseEvent* event)
{
    // A tap closes the handheld's wait window; the work goes on.
    if (vm::IsHandheld()) {
        KillTimer(kTimer);
        hide();
        return;
    }
    vm::Dialog::mousePressEvent(event);
}

struct WorkerWaitWindow::State {
    // QPointer turns null once the dialog is deleted, so later queued calls skip it instead of
    // touching freed memory.
    QPointer<CProgressDlg> dialog; // touched on the user-interface thread only
};

namespace {
template <class F>
void OnUiThread(F f)
{
    // Without an application object the call is dropped.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(f), Qt::QueuedConnection);
}
} // namespace

WorkerWaitWindow::WorkerWaitWindow(const QString& message, bool progress) : m_state(std::make_shared<State>())
{
    OnUiThread([state = m_state, message, progress] {
        auto* dlg = new CProgressDlg;
        dlg->m_strMessage = message;
        dlg->m_bProgress = progress;
        dlg->Create();
        state->dialog = dlg;
    });
}

WorkerWaitWindow::~WorkerWaitWindow()
{
    // Queued behind the constructor's call, so the dialog created there is normally found and
    // deleted here.
    OnUiThread([state = m_state] {
        if (state->dialog)
            state->dialog->deleteLater();
    });
}

void WorkerWaitWindow::SetMessage(const QString& message)
{
    OnUiThread([state = m_state, message] {
        if (state->dialog)
            state->dialog->SetMessage(message);
    });
}
