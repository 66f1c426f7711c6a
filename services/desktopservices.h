#pragma once
// What the desktop start-up and the launcher open or run that other parts of
// the program provide and this build does not have yet. A program fills the
// table once at start, before the application starts up; tests fill it with
// their own. A dialog or a start-up step that is not there does nothing.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <type_traits>

namespace vm {

struct DesktopServices {
    template <class... Args>
    using DialogMaker = std::function<std::unique_ptr<QDialog>(QWidget* parent, Args...)>;

    // Start-up: the language builds. runLanguageBuild returns true when it
    // started another language build, handing it the program's arguments,
    // and this program then ends.
    std::function<void()> copyLanguageBuild;
    std::function<bool(const QStringList& arguments)> runLanguageBuild;

    // Whether the device synchronisation software is installed, by the
    // system key its installation leaves. Absent counts as installed: a
    // handheld is reached as a mounted folder here (deploy/devicerapi.h),
    // which does what that software did, and nothing else needs installing.
    std::function<bool(const QString& systemKey)> syncSoftwareInstalled;

    // Dialogs the launcher runs modally through the dialog runner.
    DialogMaker<> languageSelect;
    DialogMaker<> customerBook;
    DialogMaker<> compatibilityGroups;
    DialogMaker<const QString&, const QString&> contentsViewer; // file, title
    DialogMaker<int> mobileDeviceUpgrade;                        // mode: 0 update
    DialogMaker<bool> sdMemoryUpgrade;                           // erase first
    DialogMaker<> installToMobileDevice;

    static DesktopServices& Current();
    // Installs a table (nullptr restores the program's own); returns the previous.
    static DesktopServices* Install(DesktopServices* services);
};

// The dialog a maker gives; none when the maker is not there.
template <class... Args>
std::unique_ptr<QDialog> MakeDialog(const DesktopServices::DialogMaker<Args...>& maker, QWidget* parent,
                                    std::type_identity_t<Args>... args)
{
    if (!maker)
        return nullptr;
    return maker(parent, std::forward<Args>(args)...);
}

} // namespace vm
