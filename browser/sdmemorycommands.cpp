// CDatabaseDlg: the machine programs of the current key or of a part of the
// key tree, written for the machine's memory card.
#include "browser/databasedlg.h"

#include "framework/messagetexts.h"
#include "framework/messagebox.h"
#include "framework/profile.h"
#include "keydb/sdmemory.h"
#include "keymodel/depthlabels.h"
#include "keymodel/key.h"
#include "machine/dialogs/cutcommand.h"
#include "widgets/waitcursor.h"

#include <QFileDialog>

namespace {

// The message id shown as a yes/no question when the profile marks the card as encrypted; Yes
// turns on scrambling of the written bytes.
constexpr int kAskEncrypted = 246;

} // namespace

// Nothing is written without a current key, or when the key check refuses it for programming.
void CDatabaseDlg::OnSaveToSdMemory()
{
    const CKey* key = CurrentKey();
    if (!key || !vm::CheckKeyForJob(*key, this, vm::KeyUse::Program))
        return;
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The save dialog offers the key's name as the file name.
    dialog.selectFile(key->m_strName);
    // Cancel, or an accepted dialog with no file, ends the command without writing.
    if (vm::DialogRunner::Current().Run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();

    const QString program = GetKeyProgram(0);
    bool scramble = false;
    // The question is asked only when the profile marks the card as encrypted; otherwise the bytes
    // are written unscrambled.
    if (vm::IsSdEncrypted(vm::Profile::App()))
        scramble = vm::AppMessageBox(kAskEncrypted, vm::MB_YESNO, this) == vm::IDYES;
    QString error;
    // Only a failed write shows anything: the writer's error text, as a warning.
    if (!vm::WriteSdProgramFile(path, vm::SdProgramBytes(program, scramble), &error))
        vm::AppMessageBox(error, vm::MB_OK | vm::MB_ICONWARNING, this);
}

// The whole tree part is written into a folder the user picks. A null first item lets
// WriteSdFolder start from the tree's selection.
void CDatabaseDlg::OnComposeSdMemory()
{
    // The wait cursor stays up from the folder dialog through the whole write, until this method
    // returns.
    vm::WaitCursor wait;
    QFileDialog dialog(this, vm::msg::Text(vm::msg::kSelectFolder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (vm::DialogRunner::Current().Run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString destination = dialog.selectedFiles().constFirst();
    if (destination.isEmpty())
        return;
    // The destination always ends with a slash, so "/media/card" is passed on as "/media/card/".
    if (!destination.endsWith(u'/'))
        destination += u'/';
    WriteSdFolder(nullptr, destination);
}

void CDatabaseDlg::WriteSdFolder(QStandardItem* first, const QString& destination)
{
    // Every key of the folder goes to the card: a tree still filling is
    // completed first.
    m_db->FinishFills();
    const vm::KeyTree& tree = m_db->Tree(vm::KeyDatabase::KeyTreeId);
    if (!first)
        first = vm::SdFolderWriter::FirstItem(tree, m_db->SelectedItem(vm::KeyDatabase::KeyTreeId));
    // Three kinds of problem come back through callbacks, each shown in a message box as it is
    // reported: a path without an extension, a key name with a refused label character, and any
    // other fault text.
    vm::SdFolderWriter writer(
        tree, destination, vm::IsSdEncrypted(vm::Profile::App()),
        [this](const QString& path) {
            vm::AppMessageBox(vm::msg::Text(vm::msg::kNoExtension).arg(path), vm::MB_OK, this);
        },
        [this](const QString& keyName, char16_t label) {
            vm::AppMessageBox(vm::UnsafeLabelMessage(keyName, label), vm::MB_OK | vm::MB_ICONERROR, this);
        },
        [this](const QString& fault) { vm::AppMessageBox(fault, vm::MB_OK | vm::MB_ICONERROR, this); });
    writer.WriteFolder(first, destination);
    // What did not reach the card is said; the rest is there.
    if (writer.ReadOnly()) {
        vm::AppMessageBox(vm::msg::Text(vm::msg::kFolderReadOnly).arg(destination), vm::MB_OK | vm::MB_ICONWARNING,
                          this);
    } else if (!writer.NotWritten().isEmpty()) {
        constexpr int kNamesShown = 10;
        // At most ten names are listed, with "..." added when more failed: 14 failures show the
        // first ten and "...".
        QStringList names = writer.NotWritten().mid(0, kNamesShown);
        if (writer.NotWritten().size() > kNamesShown)
            names << QStringLiteral("...");
        // The failure count is FilesTried minus FilesWritten, so 12 tried and 9 written reads 3 of
        // 12.
        const QString text = vm::msg::Text(vm::msg::kProgramsNotWritten)
                                 .arg(QString::number(writer.FilesTried() - writer.FilesWritten()),
                                      QString::number(writer.FilesTried()), destination, names.join(u'\n'));
        vm::AppMessageBox(text, vm::MB_OK | vm::MB_ICONWARNING, this);
    }
}
