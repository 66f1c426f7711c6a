// The customer book, the interchangeable-key groups and a reference table
// are files from outside: a pipe or a file larger than such a file holds in
// their place is refused unread, named to the operator once, and left as it
// is when the dialog goes.
#include "framework/outsidefile.h"
#include "records/compatibilitydlg.h"
#include "records/contentsviewerdlg.h"
#include "records/crmdlg.h"
#include "tests/records/recordsfixture.h"

#include <QFile>

#include <sys/stat.h>

using namespace vm;
using vm::test::RecordsFixture;

namespace {

class OutsideFilesTest : public RecordsFixture {};

struct Stat {
    mode_t mode = 0;
    off_t size = -1;
    ino_t inode = 0;
    bool operator==(const Stat&) const = default;
};
Stat StatOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_mode, st.st_size, st.st_ino};
}

} // namespace

TEST_F(OutsideFilesTest, APipeOrAnOversizedFileIsNamedAndLeftAsItIs)
{
    const struct {
        const char* name;
        qint64 cap;
        std::function<std::unique_ptr<Dialog>(const QString&)> open;
    } places[] = {
        {"crm.ifo", kBookFileCap, [](const QString&) { return std::make_unique<CCRMDlg>(); }},
        {"compat.ifo", kTableFileCap, [](const QString&) { return std::make_unique<CCompatibilityDlg>(); }},
        {"table.csv", kTableFileCap,
         [](const QString& path) {
             auto dlg = std::make_unique<CContentsViewerDlg>();
             dlg->m_strFilePath = path;
             return dlg;
         }},
    };
    for (const auto& place : places) {
        for (const bool pipe : {true, false}) {
            SCOPED_TRACE(std::string(place.name) + (pipe ? " pipe" : " oversized"));
            const QString path = Path(place.name);
            QFile::remove(path);
            if (pipe) {
                ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            } else {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(place.cap + 1));
            }
            const Stat before = StatOf(path);
            m_prompter.shown.clear();
            {
                std::unique_ptr<Dialog> dlg = place.open(path);
                dlg->EnsureInitialized();
            }
            ASSERT_EQ(m_prompter.shown.size(), 1u);
            EXPECT_TRUE(m_prompter.shown[0].text.contains(path)) << m_prompter.shown[0].text.toStdString();
            EXPECT_EQ(StatOf(path), before);
        }
    }
}
