#include "keyeditor/keyeditflows.h"

#include "framework/resource.h"
#include "framework/seams.h"
#include "keydb/keydatabase.h"
#include "keyeditor/dimpledescription.h"
#include "keyeditor/dimpledescription2.h"
#include "keyeditor/keydescriptionsavedlg.h"
#include "keyeditor/keydescriptionsheet.h"
#include "keyeditor/tubulardescription.h"
#include "keymodel/keydimple.h"
#include "platform/edition.h"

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

// The save dialog over the key; on OK the key takes its name, notice and
// password.
bool AskSaveDetails(CKey& key, bool newKey, QWidget* parent)
{
    CKeyDescriptionSaveDlg dlg(parent);
    dlg.m_strName = key.m_strName;
    dlg.m_strNotice = key.m_strNotice;
    dlg.m_bNewKey = newKey;
    dlg.m_bHasPassword = !key.m_strPassword.isEmpty();
    if (dlg.DoModal() != IDOK)
        return false;
    key.m_strName = dlg.m_strName;
    key.m_strNotice = dlg.m_strNotice;
    dlg.ApplyPassword(key);
    return true;
}

} // namespace

bool NewCustomKey(KeyDatabase& db, QWidget* parent)
{
    auto key = std::make_unique<CKey>();
    key->m_bSystemFile = 0;
    if (DescribeKey(*key, LoadString(154), parent) != IDOK)
        return false;
    if (!AskSaveDetails(*key, true, parent))
        return false;

    // The selected folder, or the folder of the selected key file.
    QString path = db.TargetFolder();
    path += key->m_strName + u'.' + CKey::GetFileExtension();
    const bool written = CKey::SaveToFile(path, key.get()) != nullptr;

    // Selecting the new item opens its file; an item that was already
    // selected (a file replaced under its own name) is opened here.
    QStandardItem* before[] = {db.SelectedItem(KeyDatabase::KeyTreeId), db.SelectedItem(KeyDatabase::SearchTreeId)};
    QStandardItem* item = db.InsertKeyItem(path);
    if (!item || item == before[0] || item == before[1])
        db.OpenKeyFile(path);
    return written;
}

bool EditKey(KeyDatabase& db, QWidget* parent)
{
    CKey* key = db.CurrentKey();
    if (!key)
        return false;
    // The key's own file: the tree's selection may be another one.
    const QString path = db.OpenKeyPath();
    if (DescribeKey(*key, LoadString(153) + key->m_strName, parent) != IDOK)
        return false;
    if (!AskSaveDetails(*key, false, parent))
        return false;
    const bool written = CKey::SaveToFile(path, key) != nullptr;
    db.RefreshKeyInfo();
    db.OpenKeyFile(path);
    return written;
}

} // namespace vm
