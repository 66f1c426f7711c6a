// Takes the input as a registration file of the program-window registry
// (the files other programs find running windows by) and lists the windows.
// Nothing may crash or wait; a window is listed only for a running process
// (its number one a process can have), and a registration of no running process is removed.
#include "platform/programwindows.h"
#include "tests/support/fuzzscratch.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <csignal>
#include <limits>
#include <unistd.h>

namespace {

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "window registry property broken: %s\n", what);
        std::abort();
    }
}

QString Folder()
{
    static const QString folder = [] {
        const QString made = vm::test::FuzzScratchFolder("vm-windowfuzz");
        vm::ProgramWindow::UseFolder(made);
        return made;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString folder = Folder();
    const QString info = folder + QStringLiteral("/1-1.window");
    {
        QFile f(info);
        Check(f.open(QIODevice::WriteOnly) && f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size),
              "fixture written");
    }
    const std::vector<vm::ProgramWindowInfo> windows = vm::EnumProgramWindows();
    Check(windows.size() <= 1, "one registration lists at most one window");
    for (const vm::ProgramWindowInfo& w : windows)
        Check(w.processId > 0 && w.processId <= std::numeric_limits<pid_t>::max()
                  && (::kill(pid_t(w.processId), 0) == 0 || errno == EPERM),
              "a window listed belongs to a running process");
    Check(!windows.empty() || !QFile::exists(info), "a registration of no running process is removed");
    QFile::remove(info);
    return 0;
}
