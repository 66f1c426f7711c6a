#include "framework/seams.h"
#include "tests/support/fakes.h"

#include <QThread>
#include <gtest/gtest.h>

TEST(Seams, ScopeInstallsAndRestores)
{
    vm::Prompter* real = &vm::Prompter::Current();
    {
        vm::test::ScriptedPrompter fake;
        fake.answers = {vm::IDNO};
        vm::SeamScope<vm::Prompter> scope(&fake);
        EXPECT_EQ(vm::Prompter::Current().MessageBox("Sure?", {}, vm::MB_YESNO), vm::IDNO);
        EXPECT_EQ(vm::Prompter::Current().MessageBox("Done"), vm::IDOK);
        ASSERT_EQ(fake.shown.size(), 2u);
        EXPECT_EQ(fake.shown[0].type, unsigned(vm::MB_YESNO));
    }
    EXPECT_EQ(&vm::Prompter::Current(), real);
}

TEST(Seams, WorkerThreadReachesScriptedPrompter)
{
    vm::test::ScriptedPrompter fake;
    fake.answers = {vm::IDYES};
    vm::SeamScope<vm::Prompter> scope(&fake);
    int answer = 0;
    QThread* t = QThread::create([&] { answer = vm::Prompter::Current().MessageBox("q", {}, vm::MB_YESNO); });
    t->start();
    t->wait();
    delete t;
    EXPECT_EQ(answer, vm::IDYES);
}
