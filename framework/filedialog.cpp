/*
 * Switches a file dialog to Qt's own widgets and, on the handheld only, trims it to fit the
 * screen: it hides the navigation widgets, narrows the combo boxes, shortens the labels and sizes
 * the dialog to the whole screen.
 */
#include "framework/filedialog.h"

#include "framework/messagetexts.h"
#include "framework/dialog.h"
#include "platform/edition.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLayout>

namespace vm {

void PrepareFileDialog(QFileDialog& dialog)
{
    // This applies to every edition, because the named child widgets found below exist only in
    // Qt's own dialog and not in a native one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!IsHandheld())
        return;
    // The side bar, the navigation buttons and long labels do not fit.
    for (const char* name : {"sidebar", "backButton", "forwardButton", "toParentButton", "newFolderButton",
                             "listModeButton", "detailModeButton", "lookInLabel"})
        if (auto* w = dialog.findChild<QWidget*>(QLatin1String(name)))
            w->hide();
    for (auto* combo : dialog.findChildren<QComboBox*>()) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // Lets each combo box shrink to about 8 characters plus its icon, so long paths do not
        // widen the dialog.
        combo->setMinimumContentsLength(8);
    }
    dialog.setLabelText(QFileDialog::FileName, msg::Text(msg::kFileName));
    dialog.setLabelText(QFileDialog::FileType, msg::Text(msg::kFileType));
    dialog.setViewMode(QFileDialog::List);
    dialog.setSizeGripEnabled(false);
    if (QLayout* layout = dialog.layout())
        layout->setContentsMargins(2, 2, 2, 2);
    dialog.resize(HandheldScreenSize());
}

} // namespace vm
