/*
 * Lets a test run a program as a user who cannot change the test's files. Each call first checks
 * whether the effective uid is 0: under root the folders are handed to root, made readable but not
 * writable for others, and the program is started as "nobody" through setpriv; otherwise only the
 * write bits are cleared and the program starts directly. The looked-up "nobody" entry is cached
 * once for the whole process. The folder calls prepare the files before Start runs the program.
 */
#include "tests/support/otheruser.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm::test {
namespace {

bool IsRoot() { return ::geteuid() == 0; }

struct Nobody {
    uid_t uid = 0;
    gid_t gid = 0;
    bool found = false;
};

const Nobody& TheNobody()
{
    static const Nobody nobody = [] {
        Nobody n;
        if (const passwd* pw = ::getpwnam("nobody")) {
            n.uid = pw->pw_uid;
            n.gid = pw->pw_gid;
            // A missing entry, or one mapped to uid 0, leaves found false, so root never counts
            // itself as the other user.
            n.found = n.uid != 0;
        }
        return n;
    }();
    return nobody;
}

QString Setpriv() { return QStandardPaths::findExecutable(QStringLiteral("setpriv")); }

// Each entry below folder and folder itself, deepest first where that matters
// little: modes and owners are set one by one.
template <class F>
bool ForTree(const QString& folder, F each)
{
    // The top folder is always handed to each; entries below that are symbolic links are skipped,
    // since chmod and chown would change their targets, which may lie outside the tree.
    bool ok = each(folder, QFileInfo(folder).isDir());
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        if (!info.isSymLink())
            ok = each(path, info.isDir()) && ok;
    }
    return ok;
}

} // namespace

bool OtherUser::Available() { return !IsRoot() || (TheNobody().found && !Setpriv().isEmpty()); }

QString OtherUser::Describe()
{
    return IsRoot() ? QStringLiteral("the user nobody (uid %1) through setpriv").arg(TheNobody().uid)
                    : QStringLiteral("this user, with the write bits of the program folder taken away");
}

bool OtherUser::DenyWrite(const QString& folder)
{
    return ForTree(folder, [](const QString& path, bool isDir) {
        const QByteArray name = QFile::encodeName(path);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0)
            return false;
        // Readable by all; folders can be entered; nobody but root writes.
        mode_t mode = (st.st_mode & 07777 & ~mode_t(0222)) | 0444;
        if (isDir || (st.st_mode & 0100))
            mode |= 0111;
        if (IsRoot() && ::chown(name.constData(), 0, 0) != 0)
            return false;
        return ::chmod(name.constData(), mode | (IsRoot() ? 0200 : 0)) == 0;
    });
}

bool OtherUser::GiveToUser(const QString& folder)
{
    // An ordinary user already owns what the test made.
    if (!IsRoot())
        return true;
    return ForTree(folder, [](const QString& path, bool) {
        return ::chown(QFile::encodeName(path).constData(), TheNobody().uid, TheNobody().gid) == 0;
    });
}

bool OtherUser::OpenPathTo(const QString& path)
{
    if (!IsRoot())
        return true;
    // Up from the path to the first folder others can already enter.
    for (QDir dir(QFileInfo(path).absolutePath()); !dir.isRoot(); dir.cdUp()) {
        struct stat st {};
        const QByteArray name = QFile::encodeName(dir.absolutePath());
        if (::stat(name.constData(), &st) != 0)
            return false;
        // A folder with the others' execute bit set can be entered, so the walk stops there and
        // leaves the folders above it unchanged.
        if ((st.st_mode & 0001) != 0)
            return true;
        // Adds read and enter bits for everyone and keeps the folder's other bits.
        if (::chmod(name.constData(), (st.st_mode & 07777) | 0555) != 0)
            return false;
    }
    return true;
}

void OtherUser::Start(QProcess& process, const QString& program, const QStringList& arguments)
{
    if (!IsRoot()) {
        process.start(program, arguments);
        return;
    }
    const QString id = QString::number(TheNobody().uid);
    const QString group = QString::number(TheNobody().gid);
    // setpriv sets real and effective uid and gid to nobody's, drops supplementary groups and
    // inheritable capabilities, and "--" keeps the program's own options from being read as
    // setpriv's.
    process.start(Setpriv(), QStringList{QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + group,
                                         QStringLiteral("--clear-groups"), QStringLiteral("--inh-caps=-all"),
                                         QStringLiteral("--"), program}
                                 + arguments);
}

} // namespace vm::test
