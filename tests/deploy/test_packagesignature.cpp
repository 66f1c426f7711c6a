/*
 * Tests for package signatures and what relies on them: checks of files against detached
 * signatures, a signed package whose extracted contents are the bytes that were checked, the
 * choice of sync-software installer by system version, the external signing tool, and the signed
 * update manifest. The Signatures fixture points the profile at a temporary file and makes two key
 * pairs. It installs the first public key as the program's package.pub and creates the update
 * folder. Its Signed helper writes a file and then its signature beside it, so checks see both.
 */
#include "deploy/packagesignature.h"
#include "deploy/signedpackage.h"
#include "deploy/syncinstaller.h"
#include "deploy/updatemanifest.h"
#include "deploy/ziparchive.h"

#include "framework/privateprofile.h"
#include "framework/profile.h"
#include "tests/support/fakes.h"

#include "zipbuilder.h"
#include "ziptools.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vm;
using ziptest::ReadFile;
using ziptest::WriteFile;

namespace {

// Each test gets a fresh temporary program folder, profile file and key pairs.
class Signatures : public ::testing::Test {
protected:
    // Profile::UseFile comes first, so settings written by tests, such as the key location, go to
    // this test's own file.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        Profile::UseFile(m_dir.filePath("profile.ini"));
        // m_keys plays the installation's publisher, and m_otherKeys any other signer whose
        // signatures must fail.
        m_keys = MakeSigningKeyPair();
        m_otherKeys = MakeSigningKeyPair();
        ASSERT_EQ(m_keys.secretKey.size(), kSecretKeyBytes);
        // package.pub in the program folder is the default key location that the checks read.
        ASSERT_TRUE(WriteFile(m_program + "package.pub", m_keys.publicKey));
        ASSERT_TRUE(QDir().mkpath(m_update));
    }

    // A file with its signature beside it.
    QString Signed(const QString& name, const QByteArray& content, const QByteArray& secretKey)
    {
        const QString path = m_update + name;
        EXPECT_TRUE(WriteFile(path, content));
        // SignFile reads the file back from disk, so the content has to be written before signing.
        EXPECT_TRUE(WriteFile(SignaturePath(path), SignFile(path, secretKey)));
        return path;
    }

    QTemporaryDir m_dir;
    // These rely on m_dir being declared before them, since members are initialised in declaration
    // order.
    QString m_program = m_dir.path() + u'/';
    QString m_update = m_program + "update/";
    SigningKeyPair m_keys;
    SigningKeyPair m_otherKeys;
};

} // namespace

TEST_F(Signatures, OnlyTheFileAsSignedWithTheInstallationsKeyPasses)
{
    const QString key = m_program + "package.pub";
    // A large payload of noise bytes, not just a short string, is signed and checked.
    const QString good = Signed("vm_update.lcf", ziptest::NoiseBytes(300000, 7), m_keys.secretKey);
    EXPECT_EQ(CheckFileSignature(good, key), SignatureResult::Good);
    EXPECT_TRUE(IsAuthentic(good, m_program));

    const QString other = Signed("tolvik_update.lcf", "package", m_otherKeys.secretKey);
    // A well-formed signature made with another key is BadSignature, not NoKey.
    EXPECT_EQ(CheckFileSignature(other, key), SignatureResult::BadSignature);

    const QString changed = Signed("sdm_update.lcf", "package", m_keys.secretKey);
    // The content differs by one byte from what was signed.
    ASSERT_TRUE(WriteFile(changed, "packagf"));
    EXPECT_EQ(CheckFileSignature(changed, key), SignatureResult::BadSignature);

    const QString flipped = Signed("a.lcf", "package", m_keys.secretKey);
    QByteArray signature = ReadFile(SignaturePath(flipped));
    // One bit inside the signature is flipped.
    signature[10] = char(signature[10] ^ 1);
    ASSERT_TRUE(WriteFile(SignaturePath(flipped), signature));
    EXPECT_EQ(CheckFileSignature(flipped, key), SignatureResult::BadSignature);

    const QString shortSig = Signed("b.lcf", "package", m_keys.secretKey);
    // The signature is cut to 63 bytes, one short of kSignatureBytes. A truncated signature counts
    // as bad, not as absent.
    ASSERT_TRUE(WriteFile(SignaturePath(shortSig), ReadFile(SignaturePath(shortSig)).left(63)));
    EXPECT_EQ(CheckFileSignature(shortSig, key), SignatureResult::BadSignature);

    const QString unsigned_ = m_update + "c.lcf";
    ASSERT_TRUE(WriteFile(unsigned_, "package"));
    // With no signature file the result is NoSignature, and IsAuthentic refuses the file.
    EXPECT_EQ(CheckFileSignature(unsigned_, key), SignatureResult::NoSignature);
    EXPECT_FALSE(IsAuthentic(unsigned_, m_program));

    // Neither file nor signature gives NoSignature, while a signature with no file gives NoFile,
    // so the signature's presence is decided first.
    EXPECT_EQ(CheckFileSignature(m_update + "missing.lcf", key), SignatureResult::NoSignature);
    const QString plain = Signed("e.lcf", "package", m_keys.secretKey);
    ASSERT_TRUE(WriteFile(SignaturePath(m_update + "gone.lcf"), ReadFile(SignaturePath(plain))));
    EXPECT_EQ(CheckFileSignature(m_update + "gone.lcf", key), SignatureResult::NoFile);
}

// What is extracted is the very file whose signature was checked: a file
// put in its place afterwards is not read.
TEST_F(Signatures, ThePackageCheckedIsThePackageExtracted)
{
    ziptest::Entry good;
    good.name = "velmor5";
    good.data = "signed program";
    const QString path = Signed("vm_update.lcf", ziptest::Build({good}).bytes, m_keys.secretKey);
    SignedPackage package;
    // The check uses the program's own key, found from the program folder.
    ASSERT_EQ(package.OpenForInstallation(path, m_program), SignatureResult::Good);

    ziptest::Entry evil = good;
    evil.data = "swapped in";
    ASSERT_TRUE(WriteFile(m_update + "swap.lcf", ziptest::Build({evil}).bytes));
    // The checked file on disk is replaced by a different archive after the check.
    ASSERT_TRUE(QFile::remove(path) && QFile::rename(m_update + "swap.lcf", path));

    const QString out = m_dir.filePath("out");
    ASSERT_TRUE(QDir().mkpath(out));
    // Two passes show that OpenArchive can be called again and each archive still yields the
    // checked bytes.
    for (int pass = 0; pass < 2; ++pass) {
        const ZipArchivePtr zip = package.OpenArchive();
        ASSERT_NE(zip, nullptr);
        ASSERT_EQ(SetZipBaseDir(zip.get(), out), ZIP_OK);
        EXPECT_EQ(UnzipZipItem(zip.get(), 0, "velmor5"), ZIP_OK);
        EXPECT_EQ(ReadFile(out + "/velmor5"), "signed program");
    }

    // And one that fails its check gives no archive at all.
    SignedPackage swapped;
    // Now the swapped file fails against the old signature, and OpenArchive returns null.
    EXPECT_EQ(swapped.OpenForInstallation(path, m_program), SignatureResult::BadSignature);
    EXPECT_EQ(swapped.OpenArchive(), nullptr);
    SignedPackage missing;
    EXPECT_EQ(missing.OpenForInstallation(m_update + "none.lcf", m_program), SignatureResult::NoFile);
    EXPECT_EQ(missing.OpenArchive(), nullptr);
}

// A package's signature is made for its kind: a desktop package with its
// signature, copied in as the handheld or SD-card package, does not pass,
// nor a package signed without its kind; a file of no kind (the manifest)
// passes with the plain signature.
TEST_F(Signatures, APackageOfOneKindNeverPassesForAnother)
{
    const QString key = m_program + "package.pub";
    const QString desktop = Signed("vm_update.lcf", ziptest::NoiseBytes(5000, 3), m_keys.secretKey);
    ASSERT_EQ(CheckFileSignature(desktop, key), SignatureResult::Good);
    for (const QString other : {"tolvik_update.lcf", "sdm_update.lcf", "SDM_Update.lcf"}) {
        SCOPED_TRACE(other.toStdString());
        ASSERT_TRUE(QFile::copy(desktop, m_update + other));
        ASSERT_TRUE(QFile::copy(SignaturePath(desktop), SignaturePath(m_update + other)));
        EXPECT_EQ(CheckFileSignature(m_update + other, key), SignatureResult::BadSignature);
        SignedPackage package;
        // Opening with an explicit key path refuses the copy too.
        EXPECT_FALSE(package.Open(m_update + other, key) == SignatureResult::Good);
    }

    // The 64 bytes alone, signed over the bytes without the kind.
    const QString manifest = Signed("server_update.ini", "[Update]\r\n", m_keys.secretKey);
    // The manifest's signature is exactly kSignatureBytes long.
    EXPECT_EQ(ReadFile(SignaturePath(manifest)).size(), kSignatureBytes);
    EXPECT_EQ(CheckFileSignature(manifest, key), SignatureResult::Good);
    ASSERT_TRUE(WriteFile(m_update + "plain.bin", ReadFile(desktop)));
    // plain.bin has no package kind and gets a plain signature over its bytes.
    ASSERT_TRUE(WriteFile(SignaturePath(m_update + "plain.bin"), SignFile(m_update + "plain.bin", m_keys.secretKey)));
    QFile::remove(desktop);
    QFile::remove(SignaturePath(desktop));
    ASSERT_TRUE(QFile::copy(m_update + "plain.bin", desktop));
    ASSERT_TRUE(QFile::copy(SignaturePath(m_update + "plain.bin"), SignaturePath(desktop)));
    EXPECT_EQ(CheckFileSignature(m_update + "plain.bin", key), SignatureResult::Good);
    // The same bytes and plain signature pass as plain.bin but fail under the desktop package
    // name, which needs a signature made for its kind.
    EXPECT_EQ(CheckFileSignature(desktop, key), SignatureResult::BadSignature);
}

TEST_F(Signatures, WithoutTheInstallationsKeyNothingPasses)
{
    const QString good = Signed("vm_update.lcf", "package", m_keys.secretKey);
    // A missing key file gives NoKey, kept apart from a bad signature.
    EXPECT_EQ(CheckFileSignature(good, m_program + "none.pub"), SignatureResult::NoKey);
    ASSERT_TRUE(WriteFile(m_program + "short.pub", m_keys.publicKey.left(31)));
    // 31 bytes cannot be a public key.
    EXPECT_EQ(CheckFileSignature(good, m_program + "short.pub"), SignatureResult::NoKey);
    // A secret key in place of the public one is no key either.
    ASSERT_TRUE(WriteFile(m_program + "secret.pub", m_keys.secretKey));
    EXPECT_EQ(CheckFileSignature(good, m_program + "secret.pub"), SignatureResult::NoKey);
}

TEST_F(Signatures, TheKeysPlaceIsASetting)
{
    EXPECT_EQ(PackagePublicKeyPath(m_program), m_program + "package.pub");
    ASSERT_TRUE(Profile::App().WriteString("update", "publickey", "keys/ours.pub"));
    EXPECT_EQ(PackagePublicKeyPath(m_program), m_program + "keys/ours.pub");
    const QString good = Signed("vm_update.lcf", "package", m_keys.secretKey);
    // Once the setting names another place, the key at the default location is not used, so the
    // good signature fails until that file exists.
    EXPECT_FALSE(IsAuthentic(good, m_program));
    ASSERT_TRUE(QDir().mkpath(m_program + "keys"));
    ASSERT_TRUE(WriteFile(m_program + "keys/ours.pub", m_keys.publicKey));
    EXPECT_TRUE(IsAuthentic(good, m_program));

    // The mixed-case section and key replace the earlier setting, and an absolute path is returned
    // unchanged.
    ASSERT_TRUE(Profile::App().WriteString("Update", "PublicKey", m_dir.filePath("abs.pub")));
    EXPECT_EQ(PackagePublicKeyPath(m_program), m_dir.filePath("abs.pub"));
}

TEST(SyncInstaller, TheSystemChoosesTheInstaller)
{
    struct Case {
        int os;
        bool wow64;
        const char* key;
    };
    // Versions below 16 map to the older installer whatever the flag. From 16 on, the newer one is
    // chosen, with its 64 variant only when the flag is set.
    const Case cases[] = {
        {0, false, "ActiveSync"}, {11, true, "ActiveSync"}, {15, true, "ActiveSync"},
        {16, false, "WMDC"},      {19, true, "WMDC64"},     {20, false, "WMDC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SyncInstallerKey(c.os, c.wow64), c.key) << c.os << " " << c.wow64;
    // The test process itself is expected to report false.
    EXPECT_FALSE(RunsUnderWow64());
}

TEST_F(Signatures, TheSyncInstallerIsOpenedOnlyWithAGoodSignature)
{
    const QString ini = m_update + "update.ini";
    // Installer names in the update.ini Sync section are relative to the update folder, so the
    // opened paths equal those Signed wrote.
    ASSERT_TRUE(WritePrivateProfileString("Sync", "ActiveSync", "setup/as.exe", ini));
    ASSERT_TRUE(WritePrivateProfileString("Sync", "WMDC", "wmdc.msi", ini));
    ASSERT_TRUE(WritePrivateProfileString("Sync", "WMDC64", "wmdc64.msi", ini));
    ASSERT_TRUE(QDir().mkpath(m_update + "setup"));
    const QString activeSync = Signed("setup/as.exe", "installer", m_keys.secretKey);
    const QString wmdc64 = Signed("wmdc64.msi", "installer", m_keys.secretKey);
    // This installer is signed with the other key, so it must never open.
    Signed("wmdc.msi", "installer", m_otherKeys.secretKey);

    test::RecordingLauncher launcher;
    SeamScope<Launcher> scope(&launcher);
    // Version 19 with the flag picks the 64 variant, and 11 picks the older installer. The
    // launcher records the paths in order.
    EXPECT_TRUE(OpenSyncSoftwareInstaller(m_program, 19, true));
    EXPECT_TRUE(OpenSyncSoftwareInstaller(m_program, 11, false));
    EXPECT_EQ(launcher.opened, (std::vector<QString>{wmdc64, activeSync}));

    // Another key's signature, a damaged one, none: nothing opens, the
    // program goes on.
    launcher.opened.clear();
    // Without the flag, 19 picks the installer signed with the other key.
    EXPECT_FALSE(OpenSyncSoftwareInstaller(m_program, 19, false));
    ASSERT_TRUE(WriteFile(wmdc64, "installer changed"));
    // The 64 installer is changed after signing.
    EXPECT_FALSE(OpenSyncSoftwareInstaller(m_program, 19, true));
    ASSERT_TRUE(QFile::remove(SignaturePath(activeSync)));
    // The older installer's signature is removed.
    EXPECT_FALSE(OpenSyncSoftwareInstaller(m_program, 11, false));
    EXPECT_TRUE(launcher.opened.empty());

    // With no installer named the update folder itself opens, unchecked.
    ASSERT_TRUE(WritePrivateProfileString("Sync", "WMDC", "", ini));
    // An empty name still counts as success.
    EXPECT_TRUE(OpenSyncSoftwareInstaller(m_program, 16, false));
    EXPECT_EQ(launcher.opened, std::vector<QString>{m_update});
}

TEST(PackageSignTool, SignsWithTheSecretKeyGivenAndRefusesToReplaceAKey)
{
    QTemporaryDir dir;
    // The macro gives the built signing tool's path.
    const QString tool = QStringLiteral(VM_PACKAGE_SIGN_TOOL);
    const QString secret = dir.filePath("publisher.key");
    const QString pub = dir.filePath("package.pub");
    ASSERT_TRUE(ziptest::Run(tool, {"keygen", secret, pub}));
    EXPECT_EQ(QFile(secret).size(), kSecretKeyBytes);
    EXPECT_EQ(QFile(pub).size(), kPublicKeyBytes);
    // The secret key file must not be readable by group or others.
    EXPECT_EQ(QFile(secret).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    // keygen refuses an existing secret key file and exits with 1.
    EXPECT_EQ(QProcess::execute(tool, {"keygen", secret, dir.filePath("again.pub")}), 1);

    const QString a = dir.filePath("vm_update.lcf");
    const QString b = dir.filePath("wmdc.msi");
    ASSERT_TRUE(WriteFile(a, "package") && WriteFile(b, "installer"));
    // One sign call signs several files.
    ASSERT_TRUE(ziptest::Run(tool, {"sign", secret, a, b}));
    EXPECT_EQ(CheckFileSignature(a, pub), SignatureResult::Good);
    EXPECT_EQ(CheckFileSignature(b, pub), SignatureResult::Good);
    // verify exits with 0 when every file passes, and with 1 when any fails, as the next check
    // shows.
    EXPECT_EQ(QProcess::execute(tool, {"verify", pub, a, b}), 0);

    ASSERT_TRUE(WriteFile(b, "installer changed"));
    EXPECT_EQ(QProcess::execute(tool, {"verify", pub, a, b}), 1);
    EXPECT_EQ(QProcess::execute(tool, {"sign", pub, a}), 1); // a public key cannot sign
}

// The publisher's manifest: each file's size and digest recorded in
// "server_update.ini" beside its dates, and the whole signed.
TEST(PackageSignTool, WritesAndSignsTheManifestOfTheWebFolder)
{
    QTemporaryDir dir;
    const QString tool = QStringLiteral(VM_PACKAGE_SIGN_TOOL);
    const QString web = dir.filePath("web") + u'/';
    ASSERT_TRUE(QDir().mkpath(web));
    const QString secret = dir.filePath("publisher.key");
    const QString pub = dir.filePath("package.pub");
    ASSERT_TRUE(ziptest::Run(tool, {"keygen", secret, pub}));
    ASSERT_TRUE(WriteFile(web + "server_update.ini", "[Update]\r\nVM=2026-12-11 15:00:00\r\n"));
    ASSERT_TRUE(WriteFile(web + "vm_update.lcf", "package"));
    ASSERT_TRUE(WriteFile(web + "vm_update.nfo", ""));
    // Run inside the web folder, so the file names given are relative to it.
    ASSERT_TRUE(ziptest::Run(tool, {"manifest", secret, "server_update.ini", "vm_update.lcf", "vm_update.nfo"}, web));

    const std::optional<UpdateManifest> manifest = UpdateManifest::Load(web + "server_update.ini", pub);
    ASSERT_TRUE(manifest);
    // The stamp already in the Update section survives the rewrite.
    EXPECT_EQ(manifest->Stamp("VM"), "2026-12-11 15:00:00");
    // SHA-256 of "package", worked out by sha256sum.
    EXPECT_EQ(GetPrivateProfileString("Files", "vm_update.lcf", "", web + "server_update.ini"),
              "7 bc4a71180870f7945155fbb02f4b0a2e3faa2a62d6d31b7039013055ed19869a");
    EXPECT_TRUE(manifest->Vouches("vm_update.lcf", web + "vm_update.lcf"));
    // File names are matched without regard to case, and an empty file can be vouched for.
    EXPECT_TRUE(manifest->Vouches("VM_UPDATE.NFO", web + "vm_update.nfo"));
    // An entry vouches only for the content recorded under its own name.
    EXPECT_FALSE(manifest->Vouches("vm_update.nfo", web + "vm_update.lcf"));
    EXPECT_FALSE(manifest->Vouches("other.lcf", web + "vm_update.lcf"));
    ASSERT_TRUE(WriteFile(web + "vm_update.lcf", "packagf"));
    // Content changed after the manifest was made is no longer vouched for.
    EXPECT_FALSE(manifest->Vouches("vm_update.lcf", web + "vm_update.lcf"));
    // A listed file that does not exist makes the tool exit with 1.
    EXPECT_EQ(QProcess::execute(tool, {"manifest", secret, web + "server_update.ini", web + "missing.lcf"}), 1);
}
