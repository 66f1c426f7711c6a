/*
 * Sets up a records test. A temporary folder serves as the program folder, queued answers close
 * dialogs in order, and the host records each key-cut request. The constructor installs the host,
 * and the destructor puts back the previous one.
 */
#include "tests/records/recordsfixture.h"

#include <QFile>

namespace vm::test {

RecordsFixture::RecordsFixture()
{
    m_folder = std::make_unique<ProgramFolderScope>(m_dir.path() + u'/');
    m_runner.handler = [this](QDialog& dialog) {
        // With no answer queued, a dialog is cancelled.
        if (m_dialogs.empty())
            return int(IDCANCEL);
        auto next = std::move(m_dialogs.front());
        // Each answer is used once, in queue order.
        m_dialogs.pop_front();
        return next(dialog);
    };
    m_mainWindow.show();
    m_host.mainWindow = [this] { return &m_mainWindow; };
    m_host.cutKey = [this](const QString& keyPath, const QString& bitting) {
        m_cutKeys.push_back({keyPath, bitting});
    };
    // Install returns the host it replaces, which the destructor reinstalls.
    m_oldHost = RecordsHost::Install(&m_host);
}

RecordsFixture::~RecordsFixture() { RecordsHost::Install(m_oldHost); }

QByteArray RecordsFixture::ReadFile(const QString& name) const
{
    QFile file(Path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void RecordsFixture::WriteFile(const QString& name, const QByteArray& bytes) const
{
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace vm::test
