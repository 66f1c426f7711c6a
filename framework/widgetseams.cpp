/*
 * Provides the widget-backed Prompter and DialogRunner that InstallWidgetSeams makes the defaults.
 * Message and input boxes are built and run on the user-interface thread through OnGui, which
 * blocks a calling worker until the answer is ready. Each box or dialog is paired with a
 * ProgramWindow for as long as it runs; RegisterBox and RegisterDialog give that window a text
 * handler and a message handler that turn close and command messages into queued button clicks,
 * rejects or commands. QPointer guards make those handlers do nothing once the widget is gone.
 */
#include "framework/widgetseams.h"

#include "framework/dialog.h"
#include "framework/messagebox.h"
#include "framework/seams.h"
#include "platform/programwindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QThread>

namespace vm {
namespace {

bool OnGuiThread()
{
    // Without a QApplication every thread counts as the user-interface thread, so f runs in place.
    return !qApp || QThread::currentThread() == qApp->thread();
}

// A box without a caption of its own carries the program's name, as the
// class library titled it, not the name of the program's file.
QString BoxTitle(const QString& caption)
{
    if (!caption.isEmpty())
        return caption;
    const QString title = AppTitle();
    // With no AppTitle the application's display name is used.
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

// Runs f on the user-interface thread and waits for it.
template <class F>
auto OnGui(F f)
{
    // This check must come first: a blocking queued call made from the user-interface thread
    // itself would wait forever.
    if (OnGuiThread())
        return f();
    // The result is default-constructed and then assigned on the user-interface thread; capturing
    // by reference holds because the caller blocks until f has returned.
    decltype(f()) result{};
    QMetaObject::invokeMethod(qApp, [&] { result = f(); }, Qt::BlockingQueuedConnection);
    return result;
}

// A box or dialog on screen is a window other programs can find, read and
// answer, as the system's own are.
void RegisterBox(QMessageBox& box, ProgramWindow& window)
{
    QPointer<QMessageBox> guard(&box);
    // Item 0 is the message text; any other item, or a box already gone, gives an empty string.
    window.SetTextHandler([guard](int item) { return guard && item == 0 ? guard->text() : QString(); });
    window.SetHandler([guard](int message, qint64 wParam, qint64) -> qint64 {
        if (!guard)
            return 0;
        QAbstractButton* button = nullptr;
        // A close presses the escape button, or the default button when there is no escape button.
        if (message == WM_CLOSE)
            button = guard->escapeButton() ? guard->escapeButton() : static_cast<QAbstractButton*>(guard->defaultButton());
        else if (message == WM_COMMAND)
            switch (wParam) {
            case IDOK: button = guard->button(QMessageBox::Ok); break;
            case IDCANCEL: button = guard->button(QMessageBox::Cancel); break;
            case IDYES: button = guard->button(QMessageBox::Yes); break;
            case IDNO: button = guard->button(QMessageBox::No); break;
            case IDRETRY: button = guard->button(QMessageBox::Retry); break;
            default: break;
            }
        if (button)
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        return 0;
    });
}

void RegisterDialog(QDialog& dialog, ProgramWindow& window)
{
    QPointer<QDialog> guard(&dialog);
    window.SetTextHandler([guard](int item) {
        if (!guard)
            return QString();
        // Item 0 is the caption; other items are read only from a templated Dialog that holds that
        // control.
        if (item == 0)
            return guard->windowTitle();
        const auto* templated = qobject_cast<const Dialog*>(guard.data());
        return templated && templated->item(item) ? templated->ItemText(item) : QString();
    });
    window.SetHandler([guard](int message, qint64 wParam, qint64) -> qint64 {
        if (!guard)
            return 0;
        // A close rejects the dialog; commands reach only a templated Dialog's SendCommand, so a
        // plain QDialog ignores them.
        if (message == WM_CLOSE)
            QMetaObject::invokeMethod(guard.data(), &QDialog::reject, Qt::QueuedConnection);
        else if (message == WM_COMMAND)
            if (auto* templated = qobject_cast<Dialog*>(guard.data()))
                QMetaObject::invokeMethod(templated, [templated, wParam] { templated->SendCommand(int(wParam)); },
                                          Qt::QueuedConnection);
        return 0;
    });
}

class QtPrompter : public Prompter {
public:
    int MessageBox(const QString& text, const QString& caption, unsigned type, QWidget* owner) override
    {
        return OnGui([&] {
            QMessageBox box(owner);
            box.setText(text);
            box.setWindowTitle(BoxTitle(caption));
            // The high nibble picks the icon, the low one the buttons: MB_YESNO | MB_ICONQUESTION
            // is 0x24, giving Question and Yes/No. Bits above 0xFF, such as MB_SYSTEMMODAL, fall
            // outside both masks.
            switch (type & 0xF0) {
            case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
            case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
            case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
            case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
            default: break;
            }
            switch (type & 0xF) {
            case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
            case MB_YESNOCANCEL:
                box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
                break;
            case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
            case MB_RETRYCANCEL: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
            default: box.setStandardButtons(QMessageBox::Ok); break;
            }
            // Made after the title is set so it carries the box's caption, and it lives on the
            // stack for the duration of exec.
            ProgramWindow window(box.windowTitle(), 0, nullptr, QLatin1String(kMessageBoxWindowClass));
            RegisterBox(box, window);
            // Any other result, Cancel or a box closed by Escape among them, counts as IDCANCEL.
            switch (box.exec()) {
            case QMessageBox::Ok: return int(IDOK);
            case QMessageBox::Yes: return int(IDYES);
            case QMessageBox::No: return int(IDNO);
            case QMessageBox::Retry: return int(IDRETRY);
            default: return int(IDCANCEL);
            }
        });
    }

    bool InputBox(const QString& prompt, QString& value, bool password, QWidget* owner) override
    {
        return OnGui([&] {
            bool ok = false;
            // Passing an empty caption gives the program's name as the title.
            const QString text = QInputDialog::getText(owner, BoxTitle({}), prompt,
                                                       password ? QLineEdit::Password : QLineEdit::Normal,
                                                       value, &ok);
            // The caller's value changes only on OK.
            if (ok)
                value = text;
            return ok;
        });
    }
};

class ExecDialogRunner : public DialogRunner {
public:
    int Run(QDialog& dialog) override
    {
        // The window starts with the title the dialog has before it runs.
        ProgramWindow window(dialog.windowTitle(), 0, nullptr, QLatin1String(kDialogWindowClass));
        RegisterDialog(dialog, window);
        // The caption its start gives it, once it runs.
        QMetaObject::invokeMethod(
            &window, [&window, guard = QPointer<QDialog>(&dialog)] {
                if (guard)
                    window.SetTitle(guard->windowTitle());
            },
            Qt::QueuedConnection);
        return dialog.exec();
    }
};

} // namespace

void InstallWidgetSeams()
{
    // Statics, so they outlive every use; as defaults they stay behind any prompter or runner
    // installed later.
    static QtPrompter prompter;
    static ExecDialogRunner runner;
    Prompter::SetDefault(&prompter);
    DialogRunner::SetDefault(&runner);
}

} // namespace vm
