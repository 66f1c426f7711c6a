#include "tests/support/fakes.h"

#include <QDialog>
#include <QMetaObject>

namespace vm::test {

int ScriptedDialogRunner::Run(QDialog& dialog)
{
    classNames.push_back(QString::fromLatin1(dialog.metaObject()->className()));
    if (handler)
        return handler(dialog);
    return QDialog::Rejected;
}

} // namespace vm::test
