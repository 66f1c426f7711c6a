#include "keyeditor/keyeditflows.h"

#include "framework/resource.h"
#include "framework/seams.h"
#include "keydb/keydatabase.h"
#include "keydb/keyfolders.h"
#include "keyeditor/dimpledescription.h"
#include "keyeditor/handhelddimpledescription2.h"
#include "keyeditor/keydescriptionsavedlg.h"
#include "keyeditor/keydescriptionsheet.h"
#include "keyeditor/tubulardescription.h"
#include "keymodel/keydimple.h"
#include "platform/edition.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <memory>
#include <vector>

namespace vm {

int DescribeKey(CKey& key, const QString& caption, QWidget* parent)
{
    // Dimple and tubular keys have a page of their own; the handheld's
    // dimple description takes two.
    std::vector<std::unique_ptr<PropertyPage>> pages;
    if (auto* dimple = dynamic_cast<CKeyDimple*>(&key); dimple && key.m_nType == CKey::TypeDimple) {
        pages.push_back(std::make_unique<CDimpleKeyDescription1>(dimple));
        if (IsHandheld())
            pages.push_back(std::make_unique<CDimpleKeyDescription2>(dimple));
    } else if (key.m_nType == CKey::TypeTubular) {
        pages.push_back(std::make_unique<CTubularKeyDescription>(&key));
    }
    if (!pages.empty()) {
        PropertySheet sheet(caption, parent);
        for (const auto& page : pages)
            sheet.AddPage(page.get());
        return sheet.DoModal() == IDOK ? IDOK : IDCANCEL;
    }
    CKeyDescriptionSheet sheet(caption, &key, parent);
    return sheet.Run();
}

namespace {

// The sheets' captions.
enum : int { IDS_EDIT_KEY_CAPTION = 153, IDS_NEW_KEY_CAPTION = 154 };

// The save dialog over the key, filled from it.
void FillSaveDialog(CKeyDescriptionSaveDlg& dlg, const CKey& key, bool newKey)
{
    dlg.m_strName = key.m_strName;
    dlg.m_strNotice = key.m_strNotice;
    dlg.m_bNewKey = newKey;
    dlg.m_bHasPassword = !key.m_strPassword.isEmpty();
}

// The key takes the dialog's name, notice and password.
void TakeSaveDetails(const CKeyDescriptionSaveDlg& dlg, CKey& key)
{
    key.m_strName = dlg.m_strName;
    key.m_strNotice = dlg.m_strNotice;
    dlg.ApplyPassword(key);
}

// Writes the key's file; a file that could not be written is named with the
// system's reason over the save dialog, which stays open.
bool WriteKeyFile(const QString& path, CKey& key, QWidget* owner)
{
    QString error;
    if (CKey::SaveToFile(path, &key, &error))
        return true;
    Prompter::Current().MessageBox(KeyCommandTexts().notSaved.arg(QDir::toNativeSeparators(path), error), {},
                                   MB_OK | MB_ICONWARNING, owner);
    return false;
}

// A key file already there under the name (in any case) is replaced only
// when the operator says so; No goes back to the name.
bool MayReplace(const QString& path, CKeyDescriptionSaveDlg& dlg)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return true;
    const QString question = KeyCommandTexts().replaceExisting.arg(QDir::toNativeSeparators(path));
    if (Prompter::Current().MessageBox(question, {}, MB_YESNO | MB_ICONQUESTION, &dlg) == IDYES)
        return true;
    dlg.FocusItem(CKeyDescriptionSaveDlg::IDC_NAME);
    if (auto* name = dlg.itemAs<QLineEdit>(CKeyDescriptionSaveDlg::IDC_NAME))
        name->selectAll();
    return false;
}

} // namespace

bool NewCustomKey(KeyDatabase& db, QWidget* parent)
{
    auto key = std::make_unique<CKey>();
    key->m_bSystemFile = 0;
    if (DescribeKey(*key, LoadString(IDS_NEW_KEY_CAPTION), parent) != IDOK)
        return false;

    // The selected folder, or the folder of the selected key file.
    const QString folder = db.TargetFolder();
    QString path;
    CKeyDescriptionSaveDlg dlg(parent);
    FillSaveDialog(dlg, *key, true);
    dlg.m_onSave = [&](CKeyDescriptionSaveDlg& d) {
        const QString target = folder + EntryNameNoCase(folder, d.m_strName + u'.' + CKey::GetFileExtension());
        if (!MayReplace(target, d))
            return false;
        TakeSaveDetails(d, *key);
        if (!WriteKeyFile(target, *key, &d))
            return false;
        path = target;
        return true;
    };
    if (dlg.DoModal() != IDOK)
        return false;

    // Selecting the new item opens its file; an item that was already
    // selected (a file replaced under its own name) is opened here.
    QStandardItem* before[] = {db.SelectedItem(KeyDatabase::KeyTreeId), db.SelectedItem(KeyDatabase::SearchTreeId)};
    QStandardItem* item = db.InsertKeyItem(path);
    if (!item || item == before[0] || item == before[1])
        db.OpenKeyFile(path);
    return true;
}

bool EditKey(KeyDatabase& db, QWidget* parent)
{
    CKey* key = db.CurrentKey();
    if (!key)
        return false;
    // The key's own file: the tree's selection may be another one.
    const QString path = db.OpenKeyPath();
    // The pages and their side dialogs change the key in place; an edit
    // that ends without its file written puts the key back as it was, so
    // that nothing of it reaches the file when another key is opened.
    const std::unique_ptr<CKey> before = CKey::CreateKeyOfType(key->m_nType);
    if (!before)
        return false;
    before->CopyFrom(*key);
    const auto restore = [&] {
        key->CopyFrom(*before);
        return false;
    };
    if (DescribeKey(*key, LoadString(IDS_EDIT_KEY_CAPTION) + key->m_strName, parent) != IDOK)
        return restore();

    CKeyDescriptionSaveDlg dlg(parent);
    FillSaveDialog(dlg, *key, false);
    dlg.m_onSave = [&](CKeyDescriptionSaveDlg& d) {
        TakeSaveDetails(d, *key);
        return WriteKeyFile(path, *key, &d);
    };
    if (dlg.DoModal() != IDOK)
        return restore();
    db.RefreshKeyInfo();
    db.OpenKeyFile(path);
    return true;
}

} // namespace vm
