/*
 * The runner records each dialog's class name before the handler decides, and rejects the dialog
 * when no handler is set. The sleeper's thread test is false when no application exists.
 */
#include "tests/support/fakes.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMetaObject>
#include <QThread>

namespace vm::test {

int ScriptedDialogRunner::Run(QDialog& dialog)
{
    classNames.push_back(QString::fromLatin1(dialog.metaObject()->className()));
    if (handler)
        return handler(dialog);
    return QDialog::Rejected;
}

bool RecordingSleeper::OnInterfaceThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace vm::test
