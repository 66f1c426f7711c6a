#pragma once
// Programs started as a user who cannot write what the test made, as an
// installation owned by the system is for its users. Tests running as root
// start them as the unprivileged user "nobody" through setpriv, with the
// test's folders left to root; tests of an ordinary user start them as that
// user, with the folders' write bits taken away (which root would ignore).

#include <QProcess>
#include <QString>
#include <QStringList>

namespace vm::test {

class OtherUser {
public:
    // Whether such a user can be had here (under root: setpriv and "nobody").
    static bool Available();
    // What is used, for the test's log.
    static QString Describe();

    // The user may enter and read the folder and everything below it, but
    // not write anything there.
    static bool DenyWrite(const QString& folder);
    // The folder and everything below it belong to the user, who writes
    // there (their settings, their runtime folder).
    static bool GiveToUser(const QString& folder);
    // The folders above path can be entered by the user (a temporary folder
    // is the test's own).
    static bool OpenPathTo(const QString& path);

    // Starts the program as the user, in process's environment.
    static void Start(QProcess& process, const QString& program, const QStringList& arguments = {});
};

} // namespace vm::test
