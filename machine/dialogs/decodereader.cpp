/*
 * Listens on a serial port on a worker thread for the machine's answer to a decode request and
 * passes the outcome to the dialog on the user-interface thread. StartDecodeReader reads the port
 * on the user-interface thread, resets the stop flag, raises DecodeReaderActive and starts
 * DecodeReplyThread. The thread waits, reads, extracts the bitting or a failure into DecodeReply,
 * and then calls Finish. Finish lowers DecodeReaderActive and posts the rest to the user-interface
 * thread. DecodeReadsLeft is shared with the dialog: if it is zero when the first wait ends,
 * nothing is read and the decode counts as abandoned.
 */
#include "machine/dialogs/decodereader.h"

#include "framework/dialog.h"
#include "framework/messagetexts.h"
#include "framework/profile.h"
#include "framework/seams.h"
#include "framework/workerthread.h"
#include "machine/link/decodereply.h"
#include "machine/link/portaliases.h"
#include "machine/link/replyreader.h"
#include "platform/ansicodec.h"
#include "platform/edition.h"
#include "platform/serialline.h"

#include <QCoreApplication>

// A QPointer turns null when the dialog is deleted, which is what Finish tests before touching it.
QPointer<vm::Dialog> DecodeTargetDialog;

namespace {

constexpr int kReads = 30;
constexpr int kFirstWaitMs = 10000; // the request goes out meanwhile
constexpr int kSettleMs = 200;
constexpr vm::ReadTimeouts kTimeouts{100, 1, 1000};

// The count handed to StartSelfDeletingThread; RunningDecodeReaders reports it.
std::atomic<int> g_running{0};

void OnGuiLater(std::function<void()> f)
{
    // Queued on the application object, so f runs later on that object's thread; without an
    // application f is dropped.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(f), Qt::QueuedConnection);
}

// The reader is gone: the dialog drops its "waiting for the decoded bitting"
// line and, through its timer 3, takes what came of the request.
void Finish()
{
    // Cleared on the reader's thread, before the posted part runs.
    DecodeReaderActive.store(false);
    OnGuiLater([] {
        if (!DecodeTargetDialog) {
            // With the dialog gone the answer has nowhere to go.
            DecodeReply.Clear();
            return;
        }
        // Only a non-empty reply starts timer 3; the dialog is repainted either way.
        if (!DecodeReply.IsEmpty())
            DecodeTargetDialog->SetTimer(3, 500);
        DecodeTargetDialog->update();
    });
}

// An empty read is reported as abandoned when the reader was told to stop, and otherwise as no
// answer.
DecodeOutcome Silence() { return DecodeReaderStopped.load() ? DecodeOutcome::Abandoned : DecodeOutcome::NoAnswer; }

} // namespace

int DecodeReplyThread(const QString& devicePath)
{
    // The budget CollectReply draws on; setting it to zero from outside during the first wait
    // abandons the read.
    DecodeReadsLeft.store(kReads);
    vm::Sleeper::Current().Sleep(kFirstWaitMs);
    if (DecodeReadsLeft.load() == 0) {
        DecodeReply.PutFailure(DecodeOutcome::Abandoned);
        Finish();
        return 1;
    }

    QByteArray bytes;
    vm::SerialLine line;
    // An empty device path or a port that fails to open leaves bytes empty, which ends in
    // Silence().
    if (!devicePath.isEmpty() && line.Open(devicePath, QIODevice::ReadOnly)) {
        line.SetUp(19200);
        vm::Sleeper::Current().Sleep(kSettleMs);
        const vm::ReadTimeouts t = vm::EffectiveReadTimeouts(kTimeouts);
        bytes = vm::CollectReply(DecodeReadsLeft, [&](char* data, qint64 size) {
            return line.Read(data, size, t.intervalMs, t.TotalMs(size));
        });
        // The answer is a zero-terminated text.
        if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0)
            bytes.truncate(zero);
        line.Close();
    }
    if (bytes.isEmpty())
        DecodeReply.PutFailure(Silence());
    else if (std::optional<QString> bitting = vm::DecodedBitting(vm::AnsiCodec::Decode(bytes)))
        DecodeReply.Put(*bitting);
    else
        DecodeReply.PutFailure(DecodeOutcome::NotABitting);
    Finish();
    return 1;
}

namespace vm {

std::optional<QString> DecodedBitting(const QString& reply)
{
    // Example: "ok!RB123;" gives start 2, rest "123;", end 3 and the bitting "123".
    const qsizetype start = reply.indexOf(QLatin1String("!RB"));
    if (start < 0)
        return std::nullopt;
    const QString rest = reply.mid(start + 3);
    const qsizetype end = rest.indexOf(u';');
    // An end of 0 means the ";" follows "!RB" directly, so the bitting would be empty and is
    // refused.
    if (end <= 0)
        return std::nullopt;
    const QString bitting = rest.left(end);
    // Only ASCII 0 to 9 pass; a sign, a space or a letter refuses the whole bitting.
    for (QChar c : bitting)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return bitting;
}

QString DecodeFailureText(DecodeOutcome outcome)
{
    const QString heading = msg::Text(msg::kDecodeFailed) + QStringLiteral("\n\n");
    switch (outcome) {
    case DecodeOutcome::NoAnswer: return heading + msg::Text(msg::kDecodeNoAnswer);
    case DecodeOutcome::NotABitting: return heading + msg::Text(msg::kDecodeNotABitting);
    case DecodeOutcome::Bitting:
    // Bitting and Abandoned fall through to an empty text, so no failure message is built for
    // them.
    case DecodeOutcome::Abandoned: break;
    }
    return {};
}

void StartDecodeReader()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    Profile& profile = Profile::App();
    // Read here: the profile belongs to the user-interface thread.
    const QString port = ReaderPortName(profile.GetString(QStringLiteral("MACHINING"), QStringLiteral("PORT"),
                                                          IsHandheld() ? QStringLiteral("COM6") : QStringLiteral("COM1")));
    const QString device = LoadPortResolver(profile).DevicePath(port);

    // Reset before the thread starts, so a stop left over from an earlier reader does not turn
    // this one's silence into Abandoned.
    DecodeReaderStopped.store(false);
    DecodeReaderActive.store(true);
    // The device path is captured by value, so the thread keeps its own copy.
    StartSelfDeletingThread([device] { DecodeReplyThread(device); }, g_running);
}

int RunningDecodeReaders() { return g_running.load(); }

int DecodeWaitSeconds()
{
    // Each read asks for the whole free buffer, keeping room for the zero.
    const qint64 ms = kFirstWaitMs + kSettleMs + qint64(kReads) * kTimeouts.TotalMs(kReplyBufferSize - 1);
    // Rounds up to whole seconds, for example 10201 ms gives 11.
    return int((ms + 999) / 1000);
}

} // namespace vm
