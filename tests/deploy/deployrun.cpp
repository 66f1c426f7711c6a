/*
 * Sets up and drives whole upgrade runs in a scratch installation. SetUp makes a program folder
 * with an update folder inside it, points the profile at a file in the scratch folder, makes a
 * fresh key pair and writes its public half as "package.pub"; Package needs that pair to sign.
 * Package and List put a signed archive or an old entry list into the update folder. RunOnCard and
 * RunOnHandheld install the recorded prompter, sleeper and a fake drive list or device for one
 * call, then run the worker's thread procedure directly. Boxes and Stamp read back what the run
 * showed and stamped.
 */
#include "deployrun.h"

#include "deploy/devicerapi.h"
#include "deploy/utf16text.h"
#include "deploy/workerrun.h"
#include "framework/privateprofile.h"
#include "framework/profile.h"

#include "ziptools.h"

#include <QDir>

namespace deploytest {

void DeployRunTest::SetUp()
{
    // An ASSERT here ends SetUp, and gtest then skips the test body.
    ASSERT_TRUE(m_dir.isValid());
    // Making the update folder also makes the program folder above it, which the key written below
    // needs.
    ASSERT_TRUE(QDir().mkpath(m_update));
    vm::Profile::UseFile(m_dir.filePath("profile.ini"));
    m_keys = vm::MakeSigningKeyPair();
    ASSERT_TRUE(ziptest::WriteFile(m_program + "package.pub", m_keys.publicKey));
}

void DeployRunTest::Package(const QString& base, const QList<ziptest::Entry>& entries)
{
    const QString path = m_update + base + ".lcf";
    ASSERT_TRUE(ziptest::WriteFile(path, ziptest::Build(entries).bytes));
    // The signature is made with the secret half of this test's key pair and written at the path
    // SignaturePath gives for the archive.
    ASSERT_TRUE(ziptest::WriteFile(vm::SignaturePath(path), vm::SignFile(path, m_keys.secretKey)));
}

void DeployRunTest::List(const QString& base, const QStringList& lines)
{
    // Every line ends with a newline, the last one too, and the text is stored as UTF-16LE.
    ASSERT_TRUE(ziptest::WriteFile(m_update + base + ".old", vm::EncodeUtf16Le(lines.join(u'\n') + u'\n')));
}

QStringList DeployRunTest::Boxes() const
{
    QStringList texts;
    for (const auto& b : m_prompter.shown)
        texts << b.text;
    return texts;
}

void DeployRunTest::RunOnCard(const QString& root)
{
    TestDrives drives;
    drives.drives = {{root, "CARD"}};
    SdTestView view;
    view.selected = {root};
    vm::SdUpgradeJob job;
    job.updateFolder = m_update;
    job.programFolder = m_program;
    vm::WorkerRun run;
    // Each scope ends when the function returns, so the fakes are in place only for this one run.
    vm::SeamScope<vm::Prompter> p(&m_prompter);
    vm::SeamScope<vm::Sleeper> s(&m_sleeper);
    vm::SeamScope<vm::RemovableDriveSource> d(&drives);
    vm::SdUpgradeThreadProc(view, job, run);
}

bool DeployRunTest::RunOnHandheld(const QString& device)
{
    vm::FolderDeviceApi api(device);
    vm::SeamScope<vm::DeviceApi> a(&api);
    HandheldTestView view;
    vm::MobileUpgradeJob job;
    job.updateFolder = m_update;
    job.programFolder = m_program;
    vm::WorkerRun run;
    vm::SeamScope<vm::Prompter> p(&m_prompter);
    vm::SeamScope<vm::Sleeper> s(&m_sleeper);
    return vm::MobileUpgradeThreadProc(view, job, run);
}

QString DeployRunTest::Stamp(const char* key) const
{
    // Returns an empty string when update.ini or the key is missing.
    return vm::GetPrivateProfileString("Update", key, "", m_update + "update.ini");
}

} // namespace deploytest
