// The launcher's key-data recovery, update check and sync-software installer
// on real update files.
#include "deploy/datestamp.h"
#include "deploy/packagesignature.h"
#include "framework/privateprofile.h"
#include "desktop/velmor30view.h"
#include "browser/databasedlg.h"
#include "browser/keytreeview.h"
#include "tests/desktop/desktopfixture.h"
#include "tests/support/eventwait.h"
#include "tools/machine-simulator/machinesimulator.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <memory>
#include <sys/stat.h>

using vm::test::DesktopFixture;

namespace {

// Walks the tree depth first, each parent before its children, and takes only column 0. Roots A
// and C with B under A give A, B, C.
QStringList ItemTexts(const QStandardItemModel& model, const QModelIndex& parent = {})
{
    QStringList texts;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex index = model.index(r, 0, parent);
        texts << index.data().toString() << ItemTexts(model, index);
    }
    return texts;
}

// True only when the file opens and every byte is written. WriteOnly truncates any existing file
// first.
bool Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Sets both Qt's default locale and the program's user locale. On destruction it restores the Qt
// default held before, but clears the user locale rather than restoring it.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale)
    {
        QLocale::setDefault(locale);
        vm::SetUserLocale(locale);
    }
    ~LocaleScope()
    {
        QLocale::setDefault(m_old);
        vm::SetUserLocale(std::nullopt);
    }

private:
    // Default-constructed before the constructor body runs, so it holds the default locale from
    // before setDefault.
    QLocale m_old;
};

} // namespace

class LauncherUpdates : public DesktopFixture {
protected:
    void SetUp() override
    {
        DesktopFixture::SetUp();
        SettledProfile();
    }

    // Every update file in these tests lives under this folder.
    QString UpdateDir() const { return ProgramDir() + "update/"; }

    // Runs the program's event loop until the commands posted so far have
    // run: 0 when one of them asked the program to quit, 1 otherwise. The
    // fallback waits one more pass, so a quit asked for in the first wins.
    static int RunPosted()
    {
        // Shared so that an inner callback still queued after exec returns sees false and does not
        // end a later event loop with 1.
        auto pending = std::make_shared<bool>(true);
        QMetaObject::invokeMethod(
            qApp,
            [pending] {
                QMetaObject::invokeMethod(
                    qApp, [pending] { if (*pending) QCoreApplication::exit(1); }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
        const int result = QApplication::exec();
        *pending = false;
        return result;
    }
};

TEST_F(LauncherUpdates, AFirstStartBesideTheArchiveRecoversTheKeyDataAndTheKeyDatabaseShowsIt)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(VM_PROGRAM_FOLDER) + "tolvik.lcf", ProgramDir() + "tolvik.lcf"));
    QStringList shown;
    m_onDialog = [&](QDialog& dialog) {
        if (auto* database = qobject_cast<CDatabaseDlg*>(&dialog)) {
            database->EnsureInitialized();
            // Tree items read while the database is still filling could miss entries, so the
            // events are pumped until filling ends.
            EXPECT_TRUE(vm::test::PumpUntil([database] { return !database->Database().IsFilling(); }));
            shown = ItemTexts(*database->KeyTreeView()->Model());
        }
        return int(QDialog::Rejected);
    };

    ASSERT_TRUE(Start({"md:AV21"}));
    // Both folders exist as soon as Start returns, before any posted work has run.
    EXPECT_TRUE(QFileInfo(ProgramDir() + "model").isDir());
    EXPECT_TRUE(QFileInfo(ProgramDir() + "blanks").isDir());
    // The key database opens from posted work, so shown is filled only after this call.
    DispatchPosted();

    EXPECT_TRUE(shown.contains("Arvena")) << shown.join(", ").toStdString();
    EXPECT_TRUE(shown.contains("AV21")) << shown.join(", ").toStdString();
}

TEST_F(LauncherUpdates, TheUpdateButtonsFollowTheStampsAndAreCheckedAgainAfterADeployment)
{
    // The stamps below are written in US English form; the scope holds that locale for the whole
    // test.
    const LocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_TRUE(QDir().mkpath(UpdateDir()));
    const QString local = UpdateDir() + "update.ini";
    const QString server = UpdateDir() + "server_update.ini";
    // The server's SDM stamp is one day later than the local one. Neither file has a Tolvik stamp.
    ASSERT_TRUE(vm::WritePrivateProfileString("Update", "SDM", "12/10/2026 3:00:00 PM", local));
    ASSERT_TRUE(vm::WritePrivateProfileString("Update", "SDM", "12/11/2026 3:00:00 PM", server));
    // Each update has a package file present, holding only two bytes.
    ASSERT_TRUE(Write(UpdateDir() + "sdm_update.lcf", "PK"));
    ASSERT_TRUE(Write(UpdateDir() + "tolvik_update.lcf", "PK"));
    MakeModelFolder();

    ASSERT_TRUE(Start());
    CVelmor30View* view = View();
    ASSERT_NE(view, nullptr);
    // Tolvik was never applied: offered.
    EXPECT_TRUE(view->m_bHandheldUpdate);
    EXPECT_TRUE(view->m_bSDCardUpdate);
    EXPECT_TRUE(view->IsItemShown(CVelmor30View::ID_HANDHELD_UPDATE)
                && view->IsItemEnabled(CVelmor30View::ID_HANDHELD_UPDATE));
    EXPECT_TRUE(view->IsItemShown(CVelmor30View::ID_SDCARD_UPDATE)
                && view->IsItemEnabled(CVelmor30View::ID_SDCARD_UPDATE));

    // The SD-card dialog brought the card up to date.
    m_onDialog = [&](QDialog&) {
        vm::WritePrivateProfileString("Update", "SDM", "12/11/2026 3:00:00 PM", local);
        return int(QDialog::Accepted);
    };
    view->OnCmdMsg(CVelmor30View::ID_SDCARD_UPDATE);
    EXPECT_FALSE(view->m_bSDCardUpdate);
    EXPECT_FALSE(view->IsItemShown(CVelmor30View::ID_SDCARD_UPDATE));
    EXPECT_FALSE(view->IsItemEnabled(CVelmor30View::ID_SDCARD_UPDATE));
    EXPECT_TRUE(view->m_bHandheldUpdate);
}

// A pipe or a file larger than a settings file holds in the place of
// "update.ini" does not hold up the start: the program starts, names the
// file, offers both updates as for a missing file, and leaves it as it is.
TEST_F(LauncherUpdates, AStartRefusesWhatLiesInTheUpdateFilesPlaceAndNamesIt)
{
    ASSERT_TRUE(QDir().mkpath(UpdateDir()));
    ASSERT_TRUE(Write(UpdateDir() + "sdm_update.lcf", "PK"));
    ASSERT_TRUE(Write(UpdateDir() + "tolvik_update.lcf", "PK"));
    MakeModelFolder();
    const QString local = UpdateDir() + "update.ini";
    // Both cases run in one test, each on a new app with a fresh start.
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "pipe" : "oversized");
        // Removes the previous case's file, since mkfifo fails on an existing path.
        QFile::remove(local);
        if (pipe) {
            // Opening a FIFO for reading blocks until a writer appears, so a start that read it
            // would hang.
            ASSERT_EQ(::mkfifo(QFile::encodeName(local).constData(), 0600), 0);
        } else {
            QFile f(local);
            // qint64(2) << 30 is 2147483648 bytes.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(qint64(2) << 30));
        }
        // Cleared so that the single-prompt check counts only this start's prompts.
        m_prompter.shown.clear();
        NewApp();
        ASSERT_TRUE(Start());
        ASSERT_NE(View(), nullptr);
        EXPECT_TRUE(View()->m_bHandheldUpdate && View()->m_bSDCardUpdate);
        ASSERT_EQ(m_prompter.shown.size(), 1u);
        EXPECT_TRUE(m_prompter.shown[0].text.contains(local)) << m_prompter.shown[0].text.toStdString();
        // A FIFO reports size 0, and the large file keeps its 2147483648 bytes, so neither was
        // replaced or truncated.
        EXPECT_EQ(QFileInfo(local).size(), pipe ? 0 : qint64(2) << 30);
    }
}

TEST_F(LauncherUpdates, TheSyncInstallerOpensAndTheProgramQuitsOnlyWhenItsSignatureIsGood)
{
    // Only keys' public key is installed. The other pair's signatures must fail against it.
    const vm::SigningKeyPair keys = vm::MakeSigningKeyPair();
    const vm::SigningKeyPair others = vm::MakeSigningKeyPair();
    ASSERT_TRUE(Write(ProgramDir() + "package.pub", keys.publicKey));
    ASSERT_TRUE(QDir().mkpath(UpdateDir()));
    const QString installer = UpdateDir() + "wmdc.msi";
    ASSERT_TRUE(Write(installer, "installer"));
    // All three Sync entries name the same installer, so the choice between them does not matter
    // here.
    for (const char* key : {"ActiveSync", "WMDC", "WMDC64"})
        ASSERT_TRUE(vm::WritePrivateProfileString("Sync", key, "wmdc.msi", UpdateDir() + "update.ini"));
    MakeModelFolder();
    ASSERT_TRUE(Start());
    // Drains the start's posted work; 1 shows the start itself did not ask to quit.
    ASSERT_EQ(RunPosted(), 1);

    // Signed with another key, then with none: nothing opens, the program goes on.
    ASSERT_TRUE(Write(vm::SignaturePath(installer), vm::SignFile(installer, others.secretKey)));
    View()->OnCmdMsg(CVelmor30View::ID_INSTALL_SYNC);
    EXPECT_EQ(RunPosted(), 1);
    ASSERT_TRUE(QFile::remove(vm::SignaturePath(installer)));
    View()->OnCmdMsg(CVelmor30View::ID_INSTALL_SYNC_MENU);
    EXPECT_EQ(RunPosted(), 1);
    // The launcher opened nothing in either refused case.
    EXPECT_TRUE(m_launcher.opened.empty());

    ASSERT_TRUE(Write(vm::SignaturePath(installer), vm::SignFile(installer, keys.secretKey)));
    View()->OnCmdMsg(CVelmor30View::ID_INSTALL_SYNC);
    // The installer opens within OnCmdMsg, while the quit is only posted, as RunPosted returning 0
    // shows.
    EXPECT_EQ(m_launcher.opened, std::vector<QString>{installer});
    EXPECT_EQ(RunPosted(), 0);
}
