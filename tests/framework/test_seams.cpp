#include "framework/seams.h"
#include "tests/support/fakes.h"

#include <QThread>
#include <atomic>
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

// The program's own sleeper: a sleep a stop may cut short ends at its first
// look after the stop came, not at its time; one stopped before it begins
// does not sleep.
TEST(Seams, ASleepAStopMayCutShortEndsWithTheStop)
{
    vm::Sleeper& real = vm::Sleeper::Current();
    std::atomic<bool> asked{false};
    std::atomic<bool> stop{false};
    QThread* stopper = QThread::create([&] {
        // Once the sleeper has looked at the stop, the sleep is under way.
        while (!asked.load())
            QThread::yieldCurrentThread();
        stop = true;
    });
    stopper->start();
    int looksAfterStop = 0;
    real.SleepUnless(20000, [&] {
        asked = true;
        const bool stopped = stop.load();
        if (stopped)
            ++looksAfterStop;
        return stopped;
    });
    stopper->wait();
    delete stopper;
    EXPECT_EQ(looksAfterStop, 1);

    int looks = 0;
    real.SleepUnless(20000, [&] {
        ++looks;
        return true;
    });
    EXPECT_EQ(looks, 1);
}
