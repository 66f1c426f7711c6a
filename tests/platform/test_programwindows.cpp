/*
 * Tests the program-window registry. Each ProgramWindow writes a registration into a folder, which
 * each test points at its own temporary folder, and listens on a local socket named from its key.
 * EnumProgramWindows reads the registrations and drops those whose process has ended.
 * PostWindowMessage and SendWindowMessage reach the window's handler through that socket, and the
 * send waits for the handler's return value. GetWindowItemText asks a text handler in the same
 * way. Handlers run on the owning thread's event loop, so requests that wait for an answer run on
 * another thread while the test pumps events.
 */
#include "platform/programwindows.h"
#include "tests/support/eventwait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <future>
#include <gtest/gtest.h>

namespace {

// One message as the handler saw it, compared as a whole through the defaulted equality.
struct Received {
    int message;
    qint64 wParam, lParam;
    bool operator==(const Received&) const = default;
};

class ProgramWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        // Each test gets its own folder, so it sees no windows but its own; TearDown's empty
        // string puts the default back.
        vm::ProgramWindow::UseFolder(m_tmp.path() + "/windows");
    }
    void TearDown() override { vm::ProgramWindow::UseFolder({}); }

    static std::optional<vm::ProgramWindowInfo> Find(const QString& key)
    {
        // The registry is searched by key on every call, so each Find sees the current state;
        // nullopt means no registration is left.
        for (const vm::ProgramWindowInfo& w : vm::EnumProgramWindows())
            if (w.key == key)
                return w;
        return std::nullopt;
    }

    // Lives as long as the fixture, so the windows folder is there for the whole test.
    QTemporaryDir m_tmp;
};

} // namespace

TEST_F(ProgramWindows, AWindowIsFoundByItsTitleUntilItGoes)
{
    QString key;
    {
        vm::ProgramWindow window("Ready - Velmor 5", 0x004A515A);
        ASSERT_TRUE(window.IsRegistered());
        key = window.Key();
        auto found = Find(key);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->title, "Ready - Velmor 5");
        // The constructor's second argument is reported back unchanged as userData.
        EXPECT_EQ(found->userData, 0x004A515Au);
        EXPECT_EQ(found->processId, QCoreApplication::applicationPid());

        // The new title is seen by the next enumeration, with no new registration.
        window.SetTitle("key.vif - Velmor 5");
        EXPECT_EQ(Find(key)->title, "key.vif - Velmor 5");
    }
    EXPECT_FALSE(Find(key));
    // QDir::System also lists sockets, so this checks that the destructor removed the socket as
    // well as the registration.
    EXPECT_TRUE(QDir(vm::ProgramWindow::Folder()).entryList(QDir::Files | QDir::System).isEmpty());
}

TEST_F(ProgramWindows, PostedMessagesArriveInOrder)
{
    vm::ProgramWindow window("Target");
    std::vector<Received> got;
    window.SetHandler([&](int m, qint64 w, qint64 l) {
        got.push_back({m, w, l});
        return 0;
    });
    const vm::ProgramWindowInfo info = *Find(window.Key());
    // A post returns before the handler runs; the messages are handled only while events are
    // pumped below.
    ASSERT_TRUE(vm::PostWindowMessage(info, 0x0468, 0, 0));
    ASSERT_TRUE(vm::PostWindowMessage(info, vm::WM_COMMAND, 32895, -1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() == 2; }, vm::test::kEventWaitMs));
    EXPECT_EQ(got[0], (Received{0x0468, 0, 0}));
    // A negative lParam comes back as -1, so the sign survives the trip.
    EXPECT_EQ(got[1], (Received{vm::WM_COMMAND, 32895, -1}));
}

TEST_F(ProgramWindows, ASentMessageWaitsForItsResult)
{
    vm::ProgramWindow window("Target");
    int closes = 0;
    window.SetHandler([&](int m, qint64, qint64) {
        closes += m == vm::WM_CLOSE;
        return 42;
    });
    const vm::ProgramWindowInfo info = *Find(window.Key());
    // The window answers from this thread's event loop; the request comes
    // from another, as it would from another program.
    auto reply = std::async(std::launch::async, [info] { return vm::SendWindowMessage(info, vm::WM_CLOSE); });
    // A zero wait only polls the future; qWaitFor keeps this thread's events running in between.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, vm::test::kEventWaitMs));
    // The handler's return value is the reply; an empty optional would mean the send failed.
    EXPECT_EQ(reply.get(), std::optional<qint64>(42));
    // One send ran the handler exactly once.
    EXPECT_EQ(closes, 1);
}

TEST_F(ProgramWindows, MalformedRequestsReachNoHandler)
{
    vm::ProgramWindow window("Target");
    std::vector<Received> got;
    window.SetHandler([&](int m, qint64 w, qint64 l) {
        got.push_back({m, w, l});
        return 0;
    });
    const QString socketPath = vm::ProgramWindow::Folder() + u'/' + window.Key() + ".sock";
    // An unknown command letter, a field that is no number, too few fields, 4096 bytes without a
    // line break, and a good request with no line break: none of these may reach the handler.
    for (const QByteArray& junk : {QByteArray("X 16 0 0\n"), QByteArray("P 16 zero 0\n"), QByteArray("P 16\n"),
                                   QByteArray(4096, 'P'), QByteArray("P 16 0 0")}) {
        QLocalSocket s;
        s.connectToServer(socketPath);
        ASSERT_TRUE(s.waitForConnected(vm::test::kEventWaitMs));
        s.write(junk);
        s.waitForBytesWritten(vm::test::kEventWaitMs);
        s.disconnectFromServer();
    }
    // A good post after all that junk still arrives, so the window kept serving.
    ASSERT_TRUE(vm::PostWindowMessage(*Find(window.Key()), 7, 1, 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !got.empty(); }, vm::test::kEventWaitMs));
    // One more pass of events lets any late delivery show up before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(got, (std::vector<Received>{{7, 1, 2}}));
}

TEST_F(ProgramWindows, RegistrationsOfProgramsThatAreGoneAreDropped)
{
    // A registration left by a program that ended without removing it.
    QProcess gone;
    // The process ends at once, so its pid names a program that is gone.
    gone.start("true");
    ASSERT_TRUE(gone.waitForStarted(vm::test::kEventWaitMs));
    const qint64 pid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished(vm::test::kEventWaitMs));
    const QString folder = vm::ProgramWindow::Folder();
    ASSERT_TRUE(QDir().mkpath(folder));
    // The registration's file name is the key followed by ".window"; the post below uses the key
    // "<pid>-1".
    const QString stale = folder + QStringLiteral("/%1-1.window").arg(pid);
    QFile f(stale);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral(R"({"title":"Velmor 5","userData":0,"pid":%1})").arg(pid).toUtf8());
    f.close();

    vm::ProgramWindow alive("Alive");
    // Listing the windows leaves out the dead program and deletes its file.
    const std::vector<vm::ProgramWindowInfo> windows = vm::EnumProgramWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].title, "Alive");
    EXPECT_FALSE(QFile::exists(stale));
    // A message to a program that is gone is reported as not delivered.
    EXPECT_FALSE(vm::PostWindowMessage({QStringLiteral("%1-1").arg(pid), "Velmor 5", 0, pid}, vm::WM_CLOSE));
}

// A message box or dialog is found by its class, and its texts are read as
// another program reads them: the box's message, a dialog's items, and
// texts of any length and script, line breaks kept.
TEST_F(ProgramWindows, AWindowsTextsAreReadByItsClassFromAnotherProgram)
{
    vm::ProgramWindow frame("Ready - Velmor 5");
    vm::ProgramWindow box("Velmor 5", 0, nullptr, QLatin1String(vm::kMessageBoxWindowClass));
    const QString message =
        QStringLiteral("Die Datei %1 ist beschädigt:\nEintrag 2 von 3 — 鍵\r\n").arg(QString(3000, u'x'));
    // Items are answered by number; any item not handled gives an empty string.
    box.SetTextHandler([&](int item) {
        switch (item) {
        case 0: return message;
        case 1013: return QStringLiteral("1 2 3 %");
        default: return QString();
        }
    });
    std::optional<vm::ProgramWindowInfo> found;
    for (const vm::ProgramWindowInfo& w : vm::EnumProgramWindows())
        if (w.className == QLatin1String(vm::kMessageBoxWindowClass))
            found = w;
    ASSERT_TRUE(found);
    EXPECT_EQ(found->key, box.Key());
    // A window made without a class name reports the frame class.
    EXPECT_EQ(Find(frame.Key())->className, QLatin1String(vm::kFrameWindowClass));

    const auto read = [info = *found](int item) {
        // Each read runs on its own thread, for the same reason as a send.
        return std::async(std::launch::async, [info, item] { return vm::GetWindowItemText(info, item); });
    };
    const auto ready = [](auto& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
    for (const auto& [item, expected] : std::vector<std::pair<int, QString>>{
             {0, message}, {1013, QStringLiteral("1 2 3 %")}, {7, QString()}}) {
        auto text = read(item);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ready(text); }, vm::test::kEventWaitMs));
        EXPECT_EQ(text.get(), std::optional<QString>(expected)) << item;
    }
    // A window without texts answers with none.
    auto none = std::async(std::launch::async, [info = *Find(frame.Key())] { return vm::GetWindowItemText(info, 0); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(none); }, vm::test::kEventWaitMs));
    // A window with no text handler answers with an empty string, not with a failure.
    EXPECT_EQ(none.get(), std::optional<QString>(QString()));
}
