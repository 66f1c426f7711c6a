#pragma once
// The setup dialogs' port lists: each entry shows the port's name with its
// description beside it, so the operator can tell the machine's port from
// the others; what the dialogs take and store is the name alone.

#include <QString>
#include <QStringList>

class QComboBox;

namespace vm {

// "COM3  (USB-Serial Controller)", or the name alone without a description.
QString PortEntryText(const QString& name, const QString& description);

// Fills the list, each entry carrying its port's name.
void FillPortList(QComboBox& list, const QStringList& names, const QStringList& descriptions);

// The name of the selected entry; empty when none is selected.
QString SelectedPortName(const QComboBox& list);

} // namespace vm
