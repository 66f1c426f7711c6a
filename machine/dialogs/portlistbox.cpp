/*
 * Builds and reads the port combos: each entry's text joins the port's name and description, while
 * the item data keeps the bare name, which SelectedPortName returns.
 */
#include "machine/dialogs/portlistbox.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace vm {

QString PortEntryText(const QString& name, const QString& description)
{
    return description.isEmpty() ? name : name + QStringLiteral("  (") + description + u')';
}

void FillPortList(QComboBox& list, const QStringList& names, const QStringList& descriptions)
{
    list.clear();
    for (qsizetype i = 0; i < names.size(); ++i)
        list.addItem(PortEntryText(names[i], i < descriptions.size() ? descriptions[i] : QString()), names[i]);
    // The open list is as wide as its entries, however narrow the box.
    if (QAbstractItemView* view = list.view())
        view->setMinimumWidth(view->sizeHintForColumn(0) + 2 * view->frameWidth());
}

QString SelectedPortName(const QComboBox& list)
{
    const int i = list.currentIndex();
    return i < 0 ? QString() : list.itemData(i).toString();
}

} // namespace vm
