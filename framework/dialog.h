#pragma once
// The dialog base: a QDialog built from a numbered template. Controls are
// found by number, placed in dialog units converted with fixed base units (so
// layouts are the same on every machine and headless), and report what the
// user does as commands and notifications by number.

#include "framework/commands.h"
#include "framework/resource.h"
#include "framework/seams.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <functional>
#include <map>
#include <vector>

class QMenuBar;

namespace vm {

class DataExchange;

// What a control reports besides a button click (which is a command).
enum class Notify {
    Change,        // edit text changed (also when set by the program)
    SetFocus,
    KillFocus,
    SelChange,     // list, combo or tree selection changed
    EditChange,    // combo edit field typed in
    Click,         // tree or list clicked
    DblClick,
    RClick,
    ItemChanged,   // list view item state changed
};

// A control class that takes over a template control (SubclassItem)
// implements this to read the template control's style; it is called once
// the new control has the old one's place, text and state.
class SubclassHook {
public:
    virtual ~SubclassHook() = default;
    virtual void PreSubclass(const ControlTemplate* tmpl, QWidget* old) = 0;
};

// A control that takes a text set from outside in its own way, as the class
// library's controls handle the text message themselves: also a text equal
// to the one shown reaches it (QLineEdit::setText would drop that one
// without a word and leave the caret at the end).
class WindowTextTarget {
public:
    virtual ~WindowTextTarget() = default;
    virtual void SetWindowText(const QString& text) = 0;
};

// Fixed dialog base units (pixels per 4 horizontal and per 8 vertical
// dialog units) of a template font size. The handheld's are wider: its
// full-screen templates are 137 units across its 240-pixel screen.
QSize DialogBaseUnits(int pointSize);
// The handheld's screen in pixels; its dialogs fit in it.
QSize HandheldScreenSize();
// Dialog units to pixels, each edge rounded as the system does (MulDiv).
QRect MapDialogRect(const QRect& dialogUnits, int pointSize);

// Text of any control as the system reads and sets it: a multi-line edit
// uses "\r\n" line ends; a dialog's text is its caption; a WindowTextTarget
// takes the text itself.
QString WindowText(const QWidget* control);
void SetWindowText(QWidget* control, const QString& text);

class Dialog : public QDialog, public CommandTarget {
    Q_OBJECT
public:
    // A template from the current edition's resources. A missing template
    // gives an empty dialog (the programs never ask for one that is missing).
    explicit Dialog(int templateId, QWidget* parent = nullptr);
    explicit Dialog(const DialogTemplate& tmpl, QWidget* parent = nullptr);
    ~Dialog() override;

    int TemplateId() const { return m_template ? m_template->id : 0; }
    const DialogTemplate* Template() const { return m_template; }

    // Runs modally through the DialogRunner seam; returns the end code.
    int DoModal();
    // Modeless: initialises the dialog and shows it.
    bool Create();
    // Ends the dialog with a result code (IDOK, IDCANCEL, or any other).
    void EndDialog(int result);
    // Runs the initialisation (data exchange to the controls, OnInitDialog)
    // if it has not run yet. Showing the dialog does it too.
    void EnsureInitialized();
    bool IsInitialized() const { return m_initialized; }

    // Controls by number.
    QWidget* item(int id) const;
    template <class T>
    T* itemAs(int id) const
    {
        return qobject_cast<T*>(item(id));
    }
    int ItemId(const QWidget* control) const;
    // Control numbers in template order.
    std::vector<int> ItemIds() const { return m_order; }
    // The widget the controls are placed on (below the menu bar, if any).
    QWidget* Client() const { return m_client; }
    QMenuBar* MenuBar() const { return m_menuBar; }
    // Replaces the soft-key bar along the bottom by menu `menuId`, on a
    // dialog whose template has soft keys; nullptr when there is no such
    // menu. The client area ends where the bar begins.
    QMenuBar* SetSoftKeys(int menuId);

    QString ItemText(int id) const;
    void SetItemText(int id, const QString& text);
    void EnableItem(int id, bool enable = true);
    void ShowItem(int id, bool show = true);
    bool IsItemEnabled(int id) const;
    bool IsItemShown(int id) const;
    // Check boxes and radio buttons: 0 unchecked, 1 checked.
    int IsChecked(int id) const;
    void SetChecked(int id, int check);
    void FocusItem(int id);
    // Checks `id` and clears the other radio buttons from first to last.
    void CheckRadioButton(int first, int last, int id);
    // The template group of a control (groups start at CF_GROUP controls).
    int GroupOf(int id) const { return m_groupOf.value(id, -1); }

    // Replaces a template control by a widget of class T at the same place,
    // with the same number, text, state and tab position (the class library's
    // subclassing). Returns the existing one when it is already a T.
    template <class T>
    T* SubclassItem(int id)
    {
        if (T* existing = dynamic_cast<T*>(item(id)))
            return existing;
        if (!item(id))
            return nullptr;
        T* control = new T(m_client);
        ReplaceItem(id, control);
        return control;
    }

    // Dialog units of this template's font to pixels.
    QRect MapDialogRect(const QRect& dialogUnits) const;

    // Data exchange: true to read the controls into the members (validating),
    // false to show the members in the controls. False when validation failed.
    bool UpdateData(bool saveAndValidate = true);

    // Timers by number; setting a running number restarts it.
    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);
    bool HasTimer(int id) const;
    // Delivers a timer tick now, as the running timer would (tests).
    void DeliverTimer(int id);

    // Notifications by control number.
    void OnNotify(int id, Notify code, Handler handler);
    void OnNotifyRange(int first, int last, Notify code, RangeHandler handler);
    // What a control does when the user acts on it (also used by tests).
    void SendNotify(int id, Notify code);

    bool OnCmdMsg(int id) override;
    bool HasCommandHandler(int id) const override;
    CommandTarget* CommandOwner() const override;

protected:
    virtual bool OnInitDialog();
    virtual void DoDataExchange(DataExchange& dx);
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnTimer(int id);
    // Called when a control has been replaced by SubclassItem.
    virtual void OnItemReplaced(int /*id*/, QWidget* /*control*/) {}

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // The window's own accept and reject (Enter, Escape, the close box)
    // become the commands IDOK and IDCANCEL.
    void accept() override;
    void reject() override;

private:
    void Build();
    // Places the client area and the menu bar (at the top, or the soft keys
    // at the bottom) in the dialog.
    void PlaceClientAndBar();
    QWidget* CreateControl(const ControlTemplate& c);
    void Wire(int id, QWidget* control);
    void ReplaceItem(int id, QWidget* control);
    int ActivatedButton() const;

    const DialogTemplate* m_template = nullptr;
    QWidget* m_client = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QHash<int, QWidget*> m_items;
    std::vector<int> m_order;
    QHash<int, int> m_groupOf; // control number -> template group
    int m_group = 0;
    bool m_initialized = false;
    bool m_ending = false;
    std::map<int, int> m_timers; // our number -> Qt timer id
    struct NotifyBinding {
        int first, last;
        Notify code;
        RangeHandler handler;
    };
    std::vector<NotifyBinding> m_notifies;

    friend class DataExchange;
    friend class PropertySheet;
};

} // namespace vm
