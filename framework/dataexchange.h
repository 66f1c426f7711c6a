#pragma once
// Data exchange between a dialog's members and its controls. Each DDX_ call
// shows the member in the control, or, when saving, reads the control into the
// member; text that is not a number is refused with the class library's
// messages and the exchange stops at that control.

#include <QString>

namespace vm {

class Dialog;

class DataExchange {
public:
    DataExchange(Dialog& dialog, bool saveAndValidate) : m_dialog(dialog), m_save(saveAndValidate) {}
    Dialog& dialog() const { return m_dialog; }
    bool saving() const { return m_save; }
    bool failed() const { return m_failed; }
    // Ends the exchange at a control: focus and selection go to it.
    void Fail(int id);

private:
    Dialog& m_dialog;
    bool m_save;
    bool m_failed = false;
};

void DDX_Text(DataExchange& dx, int id, QString& value);
// "Enter an integer." for text that is not a whole number.
void DDX_Text(DataExchange& dx, int id, int& value);
// "Enter a number." for text that is not a number; shown with 15 digits.
void DDX_Text(DataExchange& dx, int id, double& value);
// 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(DataExchange& dx, int id, int& value);
// The index of the checked radio button in the group that starts at firstId
// (-1 for none).
void DDX_Radio(DataExchange& dx, int firstId, int& index);
void DDX_CBIndex(DataExchange& dx, int id, int& index);
void DDX_CBString(DataExchange& dx, int id, QString& value);
void DDX_LBIndex(DataExchange& dx, int id, int& index);

// Binds a control class to a template control on the first exchange.
template <class T>
void DDX_Control(DataExchange& dx, int id, T*& control);

// The whole-number and number rules of the exchange, for reuse.
bool ParseDialogInt(const QString& text, int& value);
bool ParseDialogDouble(const QString& text, double& value);

} // namespace vm

#include "framework/dialog.h"

template <class T>
void vm::DDX_Control(DataExchange& dx, int id, T*& control)
{
    if (!control)
        control = dx.dialog().template SubclassItem<T>(id);
}
