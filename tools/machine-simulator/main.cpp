// Plays the key-cutting machine on a pseudo-terminal. Prints the port to
// point the program at, then one line for every transmission it receives,
// until interrupted; can keep each job's bytes in a file of its own.
#include "tools/machine-simulator/machinesimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <algorithm>
#include <csignal>
#include <cstdio>

namespace {

// Builds the report for one transmission: session, byte count and line settings, then its text.
// With baudRate 9600, dataBits 8, parity off and one stop bit the settings read "9600 baud 8N1".
QString Describe(const vm::test::Transmission& t, bool withPath, bool full)
{
    const vm::test::LineSettings& s = t.settings;
    QString text = t.Text();
    // CR and LF are escaped before the length cut, so each escape counts as two of the 160
    // characters and the report stays on one line.
    text.replace(QLatin1String("\r"), QLatin1String("\\r")).replace(QLatin1String("\n"), QLatin1String("\\n"));
    // Without --full, a text longer than 160 characters keeps its first 160 and gains "..."; one
    // of exactly 160 stays whole.
    if (!full && text.size() > 160)
        text = text.left(160) + QStringLiteral("...");
    QString line = QStringLiteral("session %1, %2 bytes, %3 baud %4%5%6: %7")
                       .arg(t.session)
                       .arg(t.bytes.size())
                       .arg(s.baudRate)
                       .arg(s.dataBits)
                       .arg(QChar(s.parity ? u'P' : u'N'))
                       .arg(s.twoStopBits ? 2 : 1)
                       .arg(text);
    if (withPath) {
        const vm::test::ParsedJob path = t.Path();
        // The extent starts from the first cutter centre rather than from zero, so a path lying
        // wholly at positive x does not report 0 as its left edge; with no centres at all, the
        // four values stay 0.
        double left = 0, right = 0, top = 0, bottom = 0;
        bool first = true;
        for (const CPointD& p : path.CutterCentres(0.05)) {
            left = first ? p.x : std::min(left, p.x);
            right = first ? p.x : std::max(right, p.x);
            top = first ? p.y : std::min(top, p.y);
            bottom = first ? p.y : std::max(bottom, p.y);
            first = false;
        }
        line += QStringLiteral("\n  path: %1 segments, cut within x %2..%3 mm, y %4..%5 mm%6")
                    .arg(path.segments.size())
                    .arg(left)
                    .arg(right)
                    .arg(top)
                    .arg(bottom)
                    .arg(path.Ok() ? QString() : QStringLiteral(", unreadable: ") + path.error);
    }
    return line;
}

// The job's bytes as they came, its zero byte included, in DIR/job-0001.bin
// and on; the path written, or why not.
QString Save(const QString& dir, int number, const QByteArray& bytes)
{
    // The number is zero-padded to four digits, so job 7 becomes job-0007.bin; 12345 simply widens
    // to five digits.
    const QString path = QDir(dir).filePath(QStringLiteral("job-%1.bin").arg(number, 4, 10, QChar(u'0')));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves no partial job file; errorString then names whichever step failed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("not saved: %1: %2").arg(path, file.errorString());
    return QStringLiteral("saved: ") + path;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Key-cutting machine on a pseudo-terminal."));
    parser.addHelpOption();
    QCommandLineOption reply(QStringLiteral("reply"),
                             QStringLiteral("Answer a request containing TRIGGER with REPLY, e.g. \"!DE;=!RB12345;\"."),
                             QStringLiteral("TRIGGER=REPLY"));
    QCommandLineOption path(QStringLiteral("path"), QStringLiteral("Also print the extent of each job's cutter path."));
    QCommandLineOption full(QStringLiteral("full"), QStringLiteral("Print each job's whole text, not its first 160 characters."));
    QCommandLineOption save(QStringLiteral("save"),
                            QStringLiteral("Write each job's exact bytes to DIR/job-0001.bin, job-0002.bin and on."),
                            QStringLiteral("DIR"));
    parser.addOption(reply);
    parser.addOption(path);
    parser.addOption(full);
    parser.addOption(save);
    parser.process(app);
    const QString saveDir = parser.value(save);
    // mkpath also succeeds when the folder already exists; failure exits with 2, the same code as
    // a malformed --reply.
    if (parser.isSet(save) && !QDir().mkpath(saveDir)) {
        std::fprintf(stderr, "--save: the folder %s cannot be made\n", qPrintable(saveDir));
        return 2;
    }

    // Wait for the end signal synchronously, on this thread.
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGTERM);
    // Threads started after this point inherit the blocked mask, so SIGINT and SIGTERM stay
    // pending for sigwait below instead of ending the process at once.
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);

    vm::test::MachineSimulator machine;
    for (const QString& r : parser.values(reply)) {
        // The split is at the first '=', so a reply may itself contain '='. A missing '=' (-1) or
        // an empty trigger (0) is rejected; "A=" gives an empty reply and is accepted.
        const qsizetype eq = r.indexOf(u'=');
        if (eq <= 0) {
            std::fprintf(stderr, "--reply needs TRIGGER=REPLY\n");
            return 2;
        }
        machine.AddReply(r.left(eq).toLatin1(), r.mid(eq + 1).toLatin1());
    }
    const bool withPath = parser.isSet(path);
    const bool fullText = parser.isSet(full);
    // Counts saved jobs over the whole run; the pre-increment below numbers the first job 1.
    int saved = 0;
    // The handler captures locals by reference. saveDir, withPath, fullText and saved are all
    // declared before machine, so they outlive it.
    machine.onTransmission = [&](const vm::test::Transmission& t) {
        std::printf("%s\n", qPrintable(Describe(t, withPath, fullText)));
        if (!saveDir.isEmpty())
            std::printf("  %s\n", qPrintable(Save(saveDir, ++saved, t.bytes)));
        // Flushing after each job makes its lines appear at once even when stdout is a pipe.
        std::fflush(stdout);
    };
    if (!machine.Start()) {
        std::fprintf(stderr, "no pseudo-terminal could be opened\n");
        return 1;
    }
    std::printf("port: %s\n", qPrintable(machine.DevicePath()));
    std::printf("point the program at it with PORT=%s in section [MACHINING] of its profile\n",
                qPrintable(machine.DevicePath()));
    std::fflush(stdout);

    int signal = 0;
    // Blocks until SIGINT or SIGTERM arrives; which of the two it was is not used.
    sigwait(&ending, &signal);
    machine.Stop();
    const QStringList errors = machine.FramingErrors();
    for (const QString& e : errors)
        std::printf("framing error: %s\n", qPrintable(e));
    // Any recorded framing error makes the exit status 1, so a script can tell a clean session
    // apart.
    return errors.isEmpty() ? 0 : 1;
}
