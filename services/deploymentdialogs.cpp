/*
 * Fills three of the services table's dialog makers with the deployment dialogs. Each maker builds
 * a fresh dialog owned by the returned unique_ptr, first setting the field its argument controls:
 * the upgrade mode, or the erase flag as 1 or 0.
 */
#include "services/deploymentdialogs.h"

#include "deploy/mobiledevicedlgs.h"
#include "deploy/sdmemoryupgradedlg.h"
#include "services/desktopservices.h"

namespace vm {

void AddDeploymentDialogs(DesktopServices& services)
{
    services.installToMobileDevice = [](QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<CInstallToMobileDeviceDlg>(parent);
    };
    services.mobileDeviceUpgrade = [](QWidget* parent, int mode) -> std::unique_ptr<QDialog> {
        auto dialog = std::make_unique<CMobileDeviceUpgradeDlg>(parent);
        dialog->m_nMode = mode;
        return dialog;
    };
    services.sdMemoryUpgrade = [](QWidget* parent, bool erase) -> std::unique_ptr<QDialog> {
        auto dialog = std::make_unique<CSDMemoryUpgradeDlg>(parent);
        dialog->m_bErase = erase ? 1 : 0;
        return dialog;
    };
}

} // namespace vm
