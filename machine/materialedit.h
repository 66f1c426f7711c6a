#pragma once
// "Edit..." in the material lists of the cut options: "mat.ini" goes to the
// desktop's editor, made empty first when there is none, and the operator
// hears why when it cannot be made or saved.

class QString;
class QWidget;

namespace vm {

void EditMaterialIni(const QString& path, QWidget* owner);

} // namespace vm
