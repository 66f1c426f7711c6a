/*
 * Shows resource pictures in dialog label controls and records each picture number as a dynamic
 * property on the widget. ShownPicture reads that property back, and before any ShowPicture call
 * it falls back to the dialog template's number.
 */
#include "widgets/pictureitem.h"

#include "framework/dialog.h"
#include "framework/picturelabel.h"

#include <QLabel>
#include <QPixmap>
#include <QVariant>

namespace vm {
namespace {

constexpr const char* kPictureProperty = "vmPicture";

} // namespace

void ShowPicture(Dialog& dialog, int id, int number)
{
    auto* label = dialog.itemAs<QLabel>(id);
    if (!label)
        return;
    // The number is stored before loading, so a picture that fails to load still reads back by its
    // number.
    label->setProperty(kPictureProperty, number);
    const QImage image = LoadPicture(number);
    if (auto* picture = qobject_cast<PictureLabel*>(label))
        picture->SetPicture(image);
    else if (image.isNull())
        label->clear();
    else
        label->setPixmap(QPixmap::fromImage(image));
}

int ShownPicture(const Dialog& dialog, int id)
{
    const QWidget* w = dialog.item(id);
    if (!w)
        return 0;
    const QVariant v = w->property(kPictureProperty);
    if (v.isValid())
        return v.toInt();
    // With no template, or no entry for id, the answer is 0.
    const ControlTemplate* c = dialog.Template() ? dialog.Template()->Find(id) : nullptr;
    return c ? c->picture : 0;
}

} // namespace vm
