// The handheld copy's language choice, from its template.
#include "framework/profile.h"
#include "language/languagecopydlg.h"
#include "platform/edition.h"
#include "resources/desktop/desktop.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(LanguageCopyDlg, ShowsAndStoresTheEightChoices)
{
    vm::SetEdition(vm::Edition::Desktop);
    // Keeps the resource set that was installed before, so it can be restored at the end.
    const vm::ResourceSet* old = vm::InstallResources(vm::Edition::Desktop, &vm::res::Desktop());
    QTemporaryDir dir;
    vm::Profile::UseFile(dir.path() + QStringLiteral("/profile.ini"));
    vm::Profile& profile = vm::Profile::App();
    profile.WriteInt("General", "CopyItanian", 1);
    profile.WriteInt("General", "CopyGerman", 1);
    // CopyKorean is stored as 1 here yet left out of the expected checks.
    profile.WriteInt("General", "CopyKorean", 1);

    CLanguageCopyDlg dlg;
    dlg.EnsureInitialized();
    EXPECT_EQ(dlg.windowTitle(), "语言(Language)");
    EXPECT_EQ(dlg.ItemText(CLanguageCopyDlg::IDC_COPY_CHINESE), "简体中文 (Simplified Chinese)");
    // The loop relies on the check box ids running without gaps from English to German.
    for (int id = CLanguageCopyDlg::IDC_COPY_ENGLISH; id <= CLanguageCopyDlg::IDC_COPY_GERMAN; ++id) {
        const bool stored = id == CLanguageCopyDlg::IDC_COPY_ITALIAN || id == CLanguageCopyDlg::IDC_COPY_GERMAN;
        EXPECT_EQ(dlg.IsChecked(id), stored ? 1 : 0) << id;
    }

    dlg.SetChecked(CLanguageCopyDlg::IDC_COPY_ENGLISH, 1);
    dlg.SetChecked(CLanguageCopyDlg::IDC_COPY_GERMAN, 0);
    // OK writes the state of each box to the profile.
    dlg.SendCommand(vm::IDOK);
    EXPECT_EQ(dlg.result(), vm::IDOK);
    EXPECT_EQ(profile.GetInt("General", "CopyEnglish", -1), 1);
    EXPECT_EQ(profile.GetInt("General", "CopyItanian", -1), 1);
    EXPECT_EQ(profile.GetInt("General", "CopyGerman", -1), 0);
    // CopyTurkish was never written before, yet it reads 0 rather than -1, so OK stored it from
    // its unchecked box.
    EXPECT_EQ(profile.GetInt("General", "CopyTurkish", -1), 0);
    // No check box stands for Korean: it is left as it was.
    EXPECT_EQ(profile.GetInt("General", "CopyKorean", -1), 1);

    // Cancel stores nothing.
    CLanguageCopyDlg again;
    again.EnsureInitialized();
    again.SetChecked(CLanguageCopyDlg::IDC_COPY_SPANISH, 1);
    again.SendCommand(vm::IDCANCEL);
    // CopySpanish reads 0, not -1: the first dialog's OK stored it, and Cancel left that value in
    // place.
    EXPECT_EQ(profile.GetInt("General", "CopySpanish", -1), 0);
    vm::InstallResources(vm::Edition::Desktop, old);
}

} // namespace
