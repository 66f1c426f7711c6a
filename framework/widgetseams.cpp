#include "framework/widgetseams.h"

#include "framework/messagebox.h"
#include "framework/seams.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QThread>

namespace vm {
namespace {

bool OnGuiThread()
{
    return !qApp || QThread::currentThread() == qApp->thread();
}

// A box without a caption of its own carries the program's name, as the
// class library titled it, not the name of the program's file.
QString BoxTitle(const QString& caption)
{
    if (!caption.isEmpty())
        return caption;
    const QString title = AppTitle();
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

// Runs f on the user-interface thread and waits for it.
template <class F>
auto OnGui(F f)
{
    if (OnGuiThread())
        return f();
    decltype(f()) result{};
    QMetaObject::invokeMethod(qApp, [&] { result = f(); }, Qt::BlockingQueuedConnection);
    return result;
}

class QtPrompter : public Prompter {
public:
    int MessageBox(const QString& text, const QString& caption, unsigned type, QWidget* owner) override
    {
        return OnGui([&] {
            QMessageBox box(owner);
            box.setText(text);
            box.setWindowTitle(BoxTitle(caption));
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
            const QString text = QInputDialog::getText(owner, BoxTitle({}), prompt,
                                                       password ? QLineEdit::Password : QLineEdit::Normal,
                                                       value, &ok);
            if (ok)
                value = text;
            return ok;
        });
    }
};

class ExecDialogRunner : public DialogRunner {
public:
    int Run(QDialog& dialog) override { return dialog.exec(); }
};

} // namespace

void InstallWidgetSeams()
{
    static QtPrompter prompter;
    static ExecDialogRunner runner;
    Prompter::SetDefault(&prompter);
    DialogRunner::SetDefault(&runner);
}

} // namespace vm
