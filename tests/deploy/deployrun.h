#pragma once
// What a test of a whole card or handheld run needs around the worker: the
// dialog as the worker sees it, the removable drives, and an installation
// whose update folder holds packages signed with its own key.

#include "deploy/mobileupgradeworker.h"
#include "deploy/packagesignature.h"
#include "deploy/removabledrives.h"
#include "deploy/sdupgradeworker.h"
#include "tests/support/fakes.h"

#include "recordingview.h"
#include "zipbuilder.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace deploytest {

class SdTestView : public RecordingView<vm::SdUpgradeView> {
public:
    QStringList selected; // drive roots, in list order
    QStringList deselected;
    QString FirstSelectedDrive() override { return selected.isEmpty() ? QString() : selected.first(); }
    void DeselectFirstSelectedDrive() override { deselected << selected.takeFirst(); }
};

class TestDrives : public vm::RemovableDriveSource {
public:
    std::vector<vm::RemovableDrive> drives;
    std::vector<vm::RemovableDrive> List() override { return drives; }
};

// The installation chosen on the handheld: "\Program Files\Tolvik5\".
class HandheldTestView : public RecordingView<vm::MobileUpgradeView> {
public:
    int ended = 0;
    QString GetTargetFolder() override { return QStringLiteral("\\Program Files\\Tolvik5\\"); }
    void EndDialog(int result) override { ended = result; }
};

// An installation in a temporary folder with its key, a profile of its own,
// and the operator's answers recorded.
class DeployRunTest : public ::testing::Test {
protected:
    void SetUp() override;
    // base.lcf in the update folder, signed with the installation's key.
    void Package(const QString& base, const QList<ziptest::Entry>& entries);
    // base.old, the entry list of the last run.
    void List(const QString& base, const QStringList& lines);
    QStringList Boxes() const;
    // One SD-card run on the card at root (its only selected drive), and one
    // update run on the handheld whose file system is at device; the
    // operator's answers and pauses recorded.
    void RunOnCard(const QString& root);
    bool RunOnHandheld(const QString& device);
    // [Update] key of "update.ini".
    QString Stamp(const char* key) const;

    QTemporaryDir m_dir;
    QString m_program = m_dir.filePath("program") + u'/';
    QString m_update = m_program + "update/";
    vm::SigningKeyPair m_keys;
    vm::test::ScriptedPrompter m_prompter;
    vm::test::RecordingSleeper m_sleeper;
};

} // namespace deploytest
