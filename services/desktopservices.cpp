#include "services/desktopservices.h"

#include "framework/messagetexts.h"
#include "framework/dialog.h"

#include <QLabel>
#include <atomic>

namespace vm {
namespace {

std::atomic<DesktopServices*> g_installed{nullptr};

constexpr int kText = 1000;
constexpr ControlTemplate kPlaceholderControls[] = {
    {kText, ControlKind::Static, "", 10, 10, 180, 24, CF_CENTER},
    {IDOK, ControlKind::DefPushButton, "OK", 75, 40, 50, 14},
};
constexpr DialogTemplate kPlaceholder = {0, "", 200, 62, kPlaceholderControls};

} // namespace

DesktopServices& DesktopServices::Current()
{
    static DesktopServices own;
    DesktopServices* s = g_installed.load();
    return s ? *s : own;
}

DesktopServices* DesktopServices::Install(DesktopServices* services) { return g_installed.exchange(services); }

std::unique_ptr<QDialog> MakePlaceholderDialog(const QString& name, QWidget* parent)
{
    auto dialog = std::make_unique<Dialog>(kPlaceholder, parent);
    dialog->setObjectName(name);
    dialog->setWindowTitle(name);
    dialog->SetItemText(kText, msg::Text(msg::kNotYetAvailable).arg(name));
    return dialog;
}

} // namespace vm
