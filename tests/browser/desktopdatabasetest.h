#pragma once
// The desktop key database as its tests open it: the desktop's resources, a
// runtime folder of the test's own (the single-instance lock lives there), a
// profile in fresh key folders, and every prompt scripted. A test leaves no
// transmit thread running behind it.

#include "framework/profile.h"
#include "framework/resource.h"
#include "framework/seams.h"
#include "keymodel/keypassword.h"
#include "machine/link/transmit.h"
#include "platform/edition.h"
#include "resources/desktop/desktop.h"
#include "tests/keydb/keydbfixtures.h"
#include "tests/support/eventwait.h"
#include "tests/support/fakes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vm::test {

class DesktopDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPasswordHashCost(PasswordHashCost::Minimal);
        SetEdition(Edition::Desktop);
        m_oldResources = InstallResources(Edition::Desktop, &res::Desktop());
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        Profile::UseFile(f.ProfilePath());
        Profile::App().WriteInt("FavoriteBlankMaker", "Set", 1);
    }
    void TearDown() override
    {
        EXPECT_TRUE(PumpUntil([] { return RunningTransmitThreads() == 0; }));
        InstallResources(Edition::Desktop, m_oldResources);
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    }

    KeyFolders f;
    QTemporaryDir runtime;
    ScriptedPrompter prompter;
    SeamScope<Prompter> promptScope{&prompter};

private:
    const ResourceSet* m_oldResources = nullptr;
    QByteArray m_oldRuntime;
};

} // namespace vm::test
