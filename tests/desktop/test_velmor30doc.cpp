// The desktop document: a file dropped on the window or chosen is only
// looked at, never read, and never waited on.
#include "desktop/velmor30doc.h"
#include "tests/support/fakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// OnOpenDocument on a thread of its own. Should it wait on a pipe, this
// thread opens the pipe's other end (which succeeds only while the pipe is
// being opened for reading) and so ends the wait: the open then comes back
// as accepted and the test fails rather than hangs.
bool OpenWithoutHanging(CVelmor30Doc& doc, const QString& path)
{
    std::atomic<bool> done{false};
    bool opened = false;
    std::thread reader([&] {
        opened = doc.OnOpenDocument(path);
        done = true;
    });
    const QByteArray name = QFile::encodeName(path);
    int writer = -1;
    while (!done.load()) {
        if (writer < 0)
            writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        std::this_thread::yield();
    }
    reader.join();
    if (writer >= 0)
        ::close(writer);
    return opened;
}

TEST(DesktopDocument, OnlyAPlainFileOpensAndNothingWaitsOnAPipe)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plain = dir.filePath("key.vif");
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("key");
    }
    const QString pipe = dir.filePath("pipe.vif");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = dir.filePath("folder.vif");
    ASSERT_TRUE(QDir().mkdir(folder));

    const struct {
        QString path;
        bool opened;
        QString told; // empty: nothing
    } cases[] = {
        {plain, true, {}},
        {pipe, false, pipe + " is not a plain file and was not read.\r\nThe file is left as it is."},
        {folder, false, folder + " is not a plain file and was not read.\r\nThe file is left as it is."},
        {dir.filePath("missing.vif"), false, "Failed to open document."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        vm::test::ScriptedPrompter prompter;
        vm::SeamScope<vm::Prompter> scope{&prompter};
        CVelmor30Doc doc;
        doc.OnNewDocument();
        const QString idleTitle = doc.GetTitle();
        EXPECT_EQ(OpenWithoutHanging(doc, c.path), c.opened);
        if (c.told.isEmpty()) {
            EXPECT_TRUE(prompter.shown.empty());
            EXPECT_EQ(doc.GetTitle(), "key.vif");
            EXPECT_EQ(doc.GetPathName(), plain);
        } else {
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_EQ(prompter.shown[0].text, c.told);
            EXPECT_EQ(doc.GetTitle(), idleTitle);
            EXPECT_TRUE(doc.GetPathName().isEmpty());
        }
    }
}

} // namespace
