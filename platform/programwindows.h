#pragma once
// Top-level windows of running programs, as other programs find them. Each
// window registers its title and a user value in the user's runtime folder
// and listens there for the messages other programs post or send to it; a
// program finds windows by listing the registrations. The start-up
// notification reaches an outside window this way, and the updater asks a
// running program to close. Besides main windows, the modal dialogs and
// message boxes a program shows are found so too, by their class, and their
// texts read, as the system lets one program read another's windows.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLocalServer;

namespace vm {

// Window message numbers as the programs have always used them.
enum : int { WM_CLOSE = 0x0010, WM_COMMAND = 0x0111 };

// The classes of windows the programs register.
inline constexpr char kFrameWindowClass[] = "frame";
inline constexpr char kDialogWindowClass[] = "dialog";
inline constexpr char kMessageBoxWindowClass[] = "box";

struct ProgramWindowInfo {
    QString key; // names the registration
    QString title;
    quint32 userData = 0;
    qint64 processId = 0;
    QString className = QLatin1String(kFrameWindowClass);
};

class ProgramWindow : public QObject {
    Q_OBJECT
public:
    // What the window does with a message; a sent message gets the result back.
    using Handler = std::function<qint64(int message, qint64 wParam, qint64 lParam)>;
    // The text of an item of the window (0: the window's own text).
    using TextHandler = std::function<QString(int item)>;

    explicit ProgramWindow(const QString& title, quint32 userData = 0, QObject* parent = nullptr,
                           const QString& className = QLatin1String(kFrameWindowClass));
    ~ProgramWindow() override;

    // False when the runtime folder could not be used; the window then works
    // on, only other programs cannot find it.
    bool IsRegistered() const { return !m_key.isEmpty(); }
    QString Key() const { return m_key; }
    QString Title() const { return m_title; }
    void SetTitle(const QString& title);
    void SetHandler(Handler handler) { m_handler = std::move(handler); }
    void SetTextHandler(TextHandler handler) { m_textHandler = std::move(handler); }

    // The folder of the registrations: one per user. Tests use their own.
    static QString Folder();
    static void UseFolder(const QString& folder);

private:
    void Accept();
    void WriteInfo();

    QString m_title;
    quint32 m_userData;
    QString m_className;
    QString m_key;
    QString m_folder;
    QLocalServer* m_server = nullptr;
    Handler m_handler;
    TextHandler m_textHandler;
};

// The registered windows of this user's running programs, in no particular
// order. Registrations left by programs that are gone are removed.
std::vector<ProgramWindowInfo> EnumProgramWindows();

// Queues a message for a window without waiting; false when it cannot be reached.
bool PostWindowMessage(const ProgramWindowInfo& window, int message, qint64 wParam = 0, qint64 lParam = 0);

// Delivers a message and waits until the window has handled it. Call it from
// another program or thread than the window's. Nothing when the window cannot
// be reached or does not answer in time.
std::optional<qint64> SendWindowMessage(const ProgramWindowInfo& window, int message, qint64 wParam = 0,
                                        qint64 lParam = 0, int timeoutMs = 5000);

// The text of an item of a window (0: the window's own text: a message
// box's message, a dialog's caption), as the window gives it; nothing when
// it cannot be reached or does not answer in time.
std::optional<QString> GetWindowItemText(const ProgramWindowInfo& window, int item, int timeoutMs = 5000);

} // namespace vm
