/*
 * Builds a QDialog from a DialogTemplate and routes what its controls do by number. Build creates
 * every control on the client widget, maps its dialog units to pixels, and records the numbered
 * ones in m_items, m_order and m_groupOf. Wire turns button clicks into commands and other signals
 * into SendNotify calls, which run the newest matching binding. The first show runs
 * EnsureInitialized, whose default OnInitDialog fills the controls with UpdateData(false); OK ends
 * the dialog only after UpdateData(true) validates. SubclassItem swaps a control in place, and
 * Enter and Escape become commands.
 */
#include "framework/dialog.h"

#include "framework/dataexchange.h"
#include "framework/fonts.h"
#include "framework/menu.h"
#include "framework/picturelabel.h"
#include "platform/edition.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVariant>
#include <cmath>

namespace vm {
namespace {

// A check box that changes its state on a click only when the template says
// so (an "auto" check box); others wait for the program.
class TemplateCheckBox : public QCheckBox {
public:
    TemplateCheckBox(const QString& text, bool autoToggle, QWidget* parent) : QCheckBox(text, parent), m_auto(autoToggle)
    {
    }

protected:
    // Qt calls this on a click to advance the state; a non-auto box skips it, so only the program
    // changes its state.
    void nextCheckState() override
    {
        if (m_auto)
            QCheckBox::nextCheckState();
    }

private:
    bool m_auto;
};

// A radio button of a template group: an "auto" one checks itself on a click
// and clears the others of its group; the program sets the others.
class TemplateRadioButton : public QRadioButton {
public:
    TemplateRadioButton(const QString& text, bool autoToggle, int group, QWidget* parent)
        : QRadioButton(text, parent), m_auto(autoToggle), m_group(group)
    {
        // Qt's own exclusivity would span every radio button of the parent widget, so it is off;
        // the template group, kept in a dynamic property that sibling buttons can read, decides
        // instead.
        setAutoExclusive(false);
        setProperty(kGroupProperty, group);
    }

protected:
    void nextCheckState() override
    {
        if (!m_auto)
            return;
        setChecked(true);
        // Only direct children of the same parent are searched, and CreateControl and SubclassItem
        // put controls on the client widget; buttons of other groups keep their state.
        for (auto* other : parentWidget()->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly))
            if (other != this && other->property(kGroupProperty).toInt() == m_group)
                other->setChecked(false);
    }

private:
    static constexpr const char* kGroupProperty = "vmRadioGroup";
    bool m_auto;
    int m_group;
};

// MulDiv: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c)
{
    // The product is taken in 64 bits so it cannot overflow before the division. Adding half of c
    // before the truncating division rounds: MulDiv(7, 6, 4) is (42 + 2) / 4 = 11 for 10.5, and
    // MulDiv(-7, 6, 4) is (-42 - 2) / 4 = -11. c is taken as positive; callers here pass 4 and 8.
    const long long p = static_cast<long long>(a) * b;
    const long long q = (p >= 0 ? p + c / 2 : p - c / 2) / c;
    return static_cast<int>(q);
}

Qt::Alignment TextAlignment(unsigned flags)
{
    Qt::Alignment a = Qt::AlignLeft;
    // Centre wins over right when both flags are set, and without CF_VCENTER the text sits at the
    // top.
    if (flags & CF_CENTER)
        a = Qt::AlignHCenter;
    else if (flags & CF_RIGHT)
        a = Qt::AlignRight;
    return a | ((flags & CF_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop);
}

// The dialog face draws the marks of some capitals (Ü, İ, Ö) above its
// ascent, so a label of several lines, whose text starts at its top edge,
// would cut them ("Üst" read "Ust"). It grows upwards by that room where the
// space above it is free, and keeps the height its lines were laid out for.
constexpr int kTwoLines = 16; // dialog units
void KeepAccentRoom(QWidget& label, const QList<QWidget*>& others)
{
    const QFontMetrics metrics(label.font());
    // tightBoundingRect's top is negative above the baseline, so overshoot is how many pixels the
    // marks rise beyond the ascent; it is zero or less when the face keeps them inside.
    const int overshoot = -metrics.tightBoundingRect(QStringLiteral("ÜİÖÂÅÉ")).top() - metrics.ascent();
    // Capped by label.y() so the label never grows above the top of its parent.
    int room = qMin(overshoot, label.y());
    const QRect own = label.geometry();
    for (const QWidget* other : others) {
        const QRect r = other->geometry();
        // Only widgets that overlap the label horizontally and start above its top can block it.
        // Example: with the label's top at 20 and a control above ending at 18, there is 20 - 18 -
        // 1 = 1 pixel of room.
        if (other == &label || r.left() >= own.right() || r.right() <= own.left() || r.top() >= own.top())
            continue;
        room = qMin(room, own.top() - r.bottom() - 1);
    }
    if (room <= 0)
        return;
    // The top margin equals the growth, so the text stays where the template put it, and only the
    // room above it becomes paintable.
    label.setGeometry(own.adjusted(0, -room, 0, 0));
    label.setContentsMargins(0, room, 0, 0);
}

} // namespace

QSize DialogBaseUnits(int pointSize)
{
    // The average character cell of the dialog face at 96 pixels per inch:
    // 6 x 13 for 8 points, 6 x 14 for 9 points.
    const int cy = static_cast<int>(std::lround(qMax(1, pointSize) * 1.6));
    // On the handheld the width is half the height: 7 for 9 points, against round(14 * 0.45) = 6
    // elsewhere.
    const int cx = IsHandheld() ? cy / 2 : static_cast<int>(std::lround(cy * 0.45));
    return {cx, cy};
}

QSize HandheldScreenSize() { return {240, 320}; }

QRect MapDialogRect(const QRect& du, int pointSize)
{
    // Each edge is mapped, as the system maps a rectangle, so controls that
    // meet in dialog units still meet in pixels.
    const QSize base = DialogBaseUnits(pointSize);
    const int left = MulDiv(du.x(), base.width(), 4);
    // Example at 9 points (6 x 14): y = 3 and cy = 3 give top (42 + 4) / 8 = 5 and bottom (84 + 4)
    // / 8 = 11, a height of 6. Mapping the height alone would give 5 and leave a gap above a
    // control at y = 6, whose top is also 11.
    const int top = MulDiv(du.y(), base.height(), 8);
    const int right = MulDiv(du.x() + du.width(), base.width(), 4);
    const int bottom = MulDiv(du.y() + du.height(), base.height(), 8);
    return {left, top, right - left, bottom - top};
}

QString WindowText(const QWidget* w)
{
    if (!w)
        return {};
    // The order of the tests decides which text a widget gives. A widget that is none of these and
    // not a window gives its "text" property, or an empty string when it has none.
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    // Qt keeps \n line ends; they become \r\n so callers see the system's form.
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return e->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    if (w->isWindow())
        return w->windowTitle();
    const QVariant v = w->property("text");
    return v.isValid() ? v.toString() : QString();
}

void SetWindowText(QWidget* w, const QString& text)
{
    if (!w)
        return;
    // A WindowTextTarget is asked first, so a subclassed control that is also a QLineEdit takes
    // the text in its own way.
    if (auto* target = dynamic_cast<WindowTextTarget*>(w))
        target->SetWindowText(text);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        e->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(text);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // An editable combo shows the text as given; a drop list selects the item with exactly
        // that text, and findText's -1 for none clears the selection.
        if (c->isEditable())
            c->setEditText(text);
        else
            c->setCurrentIndex(c->findText(text));
    } else if (w->isWindow())
        w->setWindowTitle(text);
    else
        w->setProperty("text", text);
}

Dialog::Dialog(int templateId, QWidget* parent) : QDialog(parent), m_template(FindDialogTemplate(templateId))
{
    Build();
}

Dialog::Dialog(const DialogTemplate& tmpl, QWidget* parent) : QDialog(parent), m_template(&tmpl) { Build(); }

Dialog::~Dialog() = default;

void Dialog::Build()
{
    // Used when m_template is null, so such a dialog has no controls.
    static const DialogTemplate kEmpty = {0, "", 100, 50, {}};
    const DialogTemplate& t = m_template ? *m_template : kEmpty;

    setWindowTitle(QString::fromUtf8(t.caption));
    setFont(DialogFont(t.font, t.pointSize));
    if (t.flags & DF_NOCAPTION)
        setWindowFlag(Qt::FramelessWindowHint);

    // Controls go on the dialog itself unless a menu bar was built; then they go on a separate
    // client widget that PlaceClientAndBar keeps beside the bar.
    m_client = this;
    if (t.menu) {
        m_menuBar = BuildMenuBar(t.menu, this, this);
        if (m_menuBar)
            m_client = new QWidget(this);
        if (t.flags & DF_SOFTKEYS)
            StyleSoftKeys(m_menuBar);
    }
    const int menuHeight = m_menuBar ? m_menuBar->sizeHint().height() : 0;
    // Full-screen dialogs take the handheld screen size. Others take the template size in pixels
    // plus the bar's height, so the client keeps the template's full height.
    const QSize total = (t.flags & DF_FULLSCREEN)
                            ? HandheldScreenSize()
                            : MapDialogRect(QRect(0, 0, t.cx, t.cy)).size() + QSize(0, menuHeight);
    // Only resizable and full-screen dialogs can change size later.
    if (t.flags & (DF_RESIZABLE | DF_FULLSCREEN))
        resize(total);
    else
        setFixedSize(total);
    PlaceClientAndBar();

    QList<QWidget*> created;
    QList<QWidget*> tallLabels;
    for (const ControlTemplate& c : t.controls) {
        // A CF_GROUP control starts a new group and belongs to it, so m_group is raised before
        // CreateControl gives a radio button its group.
        if (c.flags & CF_GROUP)
            ++m_group;
        QWidget* w = CreateControl(c);
        created.push_back(w);
        w->setGeometry(MapDialogRect(QRect(c.x, c.y, c.cx, c.cy)));
        // Labels at least two lines tall with their text at the top are collected. Their room is
        // fixed only after every control exists, because a control later in the template may sit
        // above them.
        if (c.kind == ControlKind::Static && !(c.flags & CF_VCENTER) && c.cy >= kTwoLines)
            tallLabels.push_back(w);
        if (auto* combo = qobject_cast<QComboBox*>(w)) // the template height includes the list
            combo->resize(combo->width(), qMin(combo->height(), combo->sizeHint().height()));
        if (c.flags & CF_HIDDEN)
            w->hide();
        if (c.flags & CF_DISABLED)
            w->setEnabled(false);
        // Number -1 is never registered, and a repeated number keeps its first control; the later
        // ones are created and placed but cannot be found, wired or notified.
        if (c.id != -1 && !m_items.contains(c.id)) {
            m_items.insert(c.id, w);
            m_order.push_back(c.id);
            m_groupOf.insert(c.id, m_group);
            Wire(c.id, w);
        }
    }
    for (QWidget* label : tallLabels)
        KeepAccentRoom(*label, created);
}

void Dialog::PlaceClientAndBar()
{
    // Without a menu bar the controls sit on the dialog itself, and nothing needs placing.
    if (!m_menuBar || m_client == this)
        return;
    const int h = m_menuBar->sizeHint().height();
    const bool softKeys = m_template && (m_template->flags & DF_SOFTKEYS);
    const int clientHeight = qMax(0, height() - h);
    // Soft keys take the bottom strip with the client starting at 0; a normal menu bar takes the
    // top with the client below it.
    m_menuBar->setGeometry(0, softKeys ? clientHeight : 0, width(), h);
    m_client->setGeometry(0, softKeys ? 0 : h, width(), clientHeight);
}

QMenuBar* Dialog::SetSoftKeys(int menuId)
{
    // Needs a template with soft keys and a bar built at construction, which gave the separate
    // client widget; otherwise nothing changes.
    if (!m_template || !(m_template->flags & DF_SOFTKEYS) || m_client == this)
        return nullptr;
    QMenuBar* bar = BuildMenuBar(menuId, this, this);
    if (!bar)
        return nullptr;
    StyleSoftKeys(bar);
    // The old bar is deleted only once the new menu has been built, so a missing menu keeps the
    // old one.
    delete m_menuBar;
    m_menuBar = bar;
    PlaceClientAndBar();
    // Shown explicitly because a child created after its parent is shown stays hidden.
    bar->show();
    return bar;
}

void Dialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Keeps the bar and the client filling the new size.
    PlaceClientAndBar();
}

QWidget* Dialog::CreateControl(const ControlTemplate& c)
{
    // A null template text is read as empty.
    const QString text = QString::fromUtf8(c.text ? c.text : "");
    switch (c.kind) {
    case ControlKind::Static: {
        auto* l = new QLabel(m_client);
        // Plain text, so template text that looks like markup is shown as written.
        l->setTextFormat(Qt::PlainText);
        l->setText(text);
        l->setWordWrap(!(c.flags & CF_NOWRAP));
        l->setAlignment(TextAlignment(c.flags));
        if (c.flags & CF_BORDER)
            l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return l;
    }
    case ControlKind::Picture: {
        auto* l = new PictureLabel(m_client);
        const bool icon = c.flags & CF_ICON;
        l->SetPicture(icon ? LoadIcon(c.picture) : LoadPicture(c.picture), icon);
        return l;
    }
    case ControlKind::Frame: {
        auto* f = new QFrame(m_client);
        f->setFrameStyle(QFrame::Box | QFrame::Sunken);
        return f;
    }
    case ControlKind::GroupBox: {
        auto* g = new QGroupBox(text, m_client);
        // Clicks pass through the box to whatever lies under it.
        g->setAttribute(Qt::WA_TransparentForMouseEvents);
        return g;
    }
    case ControlKind::Edit: {
        if (c.flags & CF_MULTILINE) {
            auto* e = new QPlainTextEdit(m_client);
            // Template text uses \r\n line ends; Qt's editor takes \n.
            e->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            e->setReadOnly(c.flags & CF_READONLY);
            // Tab moves to the next control instead of typing a tab.
            e->setTabChangesFocus(true);
            return e;
        }
        auto* e = new QLineEdit(text, m_client);
        e->setReadOnly(c.flags & CF_READONLY);
        if (c.flags & CF_PASSWORD) {
            e->setEchoMode(QLineEdit::Password);
            e->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
        }
        if (c.flags & CF_NUMBER)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        // Only the horizontal flags are used; the vertical ones do not apply to a one-line edit.
        e->setAlignment(TextAlignment(c.flags & (CF_CENTER | CF_RIGHT)) & Qt::AlignHorizontal_Mask);
        return e;
    }
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto* b = new QPushButton(text, m_client);
        b->setDefault(c.kind == ControlKind::DefPushButton);
        return b;
    }
    case ControlKind::CheckBox: return new TemplateCheckBox(text, c.flags & CF_AUTO, m_client);
    case ControlKind::RadioButton: return new TemplateRadioButton(text, c.flags & CF_AUTO, m_group, m_client);
    case ControlKind::ComboBox:
    case ControlKind::DropList: {
        auto* combo = new QComboBox(m_client);
        // A ComboBox has an edit field; a DropList only picks items.
        combo->setEditable(c.kind == ControlKind::ComboBox);
        return combo;
    }
    case ControlKind::ListBox: {
        auto* l = new QListWidget(m_client);
        l->setSortingEnabled(c.flags & CF_SORT);
        return l;
    }
    case ControlKind::ListView:
    case ControlKind::TreeView: {
        auto* t = new QTreeWidget(m_client);
        const bool list = c.kind == ControlKind::ListView;
        // A list view has no expand marks and shows its header unless CF_NOHEADER is set; a tree
        // view never shows a header.
        t->setRootIsDecorated(!list);
        t->setHeaderHidden(!list || (c.flags & CF_NOHEADER));
        t->setColumnCount(1);
        // Needed for customContextMenuRequested, which Wire turns into RClick.
        t->setContextMenuPolicy(Qt::CustomContextMenu);
        return t;
    }
    case ControlKind::Progress: {
        auto* p = new QProgressBar(m_client);
        p->setRange(0, 100);
        p->setValue(0);
        p->setTextVisible(false);
        return p;
    }
    }
    // Any other kind gives a plain widget, so the caller always has a widget to place.
    return new QWidget(m_client);
}

void Dialog::Wire(int id, QWidget* w)
{
    // The filter lets eventFilter turn focus changes into SetFocus and KillFocus notifications.
    w->installEventFilter(this);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        // Every button, check boxes and radio buttons included, sends its number as a command, not
        // as a notification.
        connect(b, &QAbstractButton::clicked, this, [this, id] { RouteCommand(this, id); });
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        connect(e, &QLineEdit::textChanged, this, [this, id] { SendNotify(id, Notify::Change); });
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        connect(e, &QPlainTextEdit::textChanged, this, [this, id] { SendNotify(id, Notify::Change); });
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // activated fires only for the user's choice, not for setCurrentIndex.
        connect(c, &QComboBox::activated, this, [this, id] { SendNotify(id, Notify::SelChange); });
        if (c->lineEdit())
            connect(c->lineEdit(), &QLineEdit::textEdited, this, [this, id] { SendNotify(id, Notify::EditChange); });
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        connect(l, &QListWidget::currentRowChanged, this, [this, id] { SendNotify(id, Notify::SelChange); });
        connect(l, &QListWidget::itemDoubleClicked, this, [this, id] { SendNotify(id, Notify::DblClick); });
    } else if (auto* t = qobject_cast<QTreeWidget*>(w)) {
        connect(t, &QTreeWidget::currentItemChanged, this, [this, id] { SendNotify(id, Notify::SelChange); });
        connect(t, &QTreeWidget::itemSelectionChanged, this, [this, id] { SendNotify(id, Notify::ItemChanged); });
        connect(t, &QTreeWidget::itemClicked, this, [this, id] { SendNotify(id, Notify::Click); });
        connect(t, &QTreeWidget::itemDoubleClicked, this, [this, id] { SendNotify(id, Notify::DblClick); });
        connect(t, &QTreeWidget::customContextMenuRequested, this, [this, id] { SendNotify(id, Notify::RClick); });
    }
}

void Dialog::ReplaceItem(int id, QWidget* control)
{
    // Requires id to have a control already; SubclassItem checks this before calling.
    QWidget* old = m_items.value(id);
    control->setGeometry(old->geometry());
    // The font is copied only when it was set on the old control itself, so an inherited font
    // keeps following the dialog.
    if (old->testAttribute(Qt::WA_SetFont))
        control->setFont(old->font());
    SetWindowText(control, WindowText(old));
    control->setEnabled(old->isEnabled());
    // isHidden, not isVisible, so the state carries over before the dialog is shown.
    control->setVisible(!old->isHidden());
    if (auto* hook = dynamic_cast<SubclassHook*>(control))
        hook->PreSubclass(m_template ? m_template->Find(id) : nullptr, old);
    // Stacked at the old control's place before that control is deleted, so overlapping controls
    // draw as before.
    control->stackUnder(old);
    // Taken before the old control is deleted; setTabOrder then puts the new one where the old one
    // was in the tab chain.
    QWidget* before = old->previousInFocusChain();
    // Only m_items changes: the number keeps its place in m_order and its group.
    m_items.insert(id, control);
    delete old;
    if (before && before != control)
        QWidget::setTabOrder(before, control);
    // The old connections went with the old widget, so the new one is wired under the same number.
    Wire(id, control);
    OnItemReplaced(id, control);
}

QWidget* Dialog::item(int id) const { return m_items.value(id); }

int Dialog::ItemId(const QWidget* control) const
{
    // A linear search; 0 means the widget is not a registered control, and eventFilter and
    // ActivatedButton treat it as none.
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        if (it.value() == control)
            return it.key();
    return 0;
}

QString Dialog::ItemText(int id) const { return WindowText(item(id)); }
void Dialog::SetItemText(int id, const QString& text) { SetWindowText(item(id), text); }

void Dialog::EnableItem(int id, bool enable)
{
    if (QWidget* w = item(id))
        w->setEnabled(enable);
}

void Dialog::ShowItem(int id, bool show)
{
    if (QWidget* w = item(id))
        w->setVisible(show);
}

bool Dialog::IsItemEnabled(int id) const
{
    QWidget* w = item(id);
    return w && w->isEnabled();
}

bool Dialog::IsItemShown(int id) const
{
    QWidget* w = item(id);
    return w && !w->isHidden();
}

int Dialog::IsChecked(int id) const
{
    if (auto* c = itemAs<QCheckBox>(id))
        return c->checkState() == Qt::Checked ? 1 : c->checkState() == Qt::PartiallyChecked ? 2 : 0;
    if (auto* b = itemAs<QAbstractButton>(id))
        return b->isChecked() ? 1 : 0;
    return 0;
}

void Dialog::SetChecked(int id, int check)
{
    if (auto* c = itemAs<QCheckBox>(id)) {
        c->setCheckState(check == 2 ? Qt::PartiallyChecked : check ? Qt::Checked : Qt::Unchecked);
    } else if (auto* b = itemAs<QAbstractButton>(id)) {
        // A push button is made checkable first, since setChecked does nothing on a button that is
        // not checkable.
        b->setCheckable(true);
        b->setChecked(check != 0);
    }
}

void Dialog::CheckRadioButton(int first, int last, int id)
{
    // Walks the controls in template order and touches only radio buttons whose numbers lie in the
    // range.
    for (int i : m_order)
        if (i >= first && i <= last && qobject_cast<QRadioButton*>(item(i)))
            SetChecked(i, i == id);
}

void Dialog::FocusItem(int id)
{
    if (QWidget* w = item(id))
        w->setFocus(Qt::OtherFocusReason);
}

QRect Dialog::MapDialogRect(const QRect& du) const
{
    // 9 points when there is no template.
    return vm::MapDialogRect(du, m_template ? m_template->pointSize : 9);
}

int Dialog::DoModal() { return DialogRunner::Current().Run(*this); }

bool Dialog::Create()
{
    // Initialises before showing, so the call from showEvent then does nothing.
    EnsureInitialized();
    show();
    return true;
}

void Dialog::EndDialog(int result) { QDialog::done(result); }

void Dialog::EnsureInitialized()
{
    if (m_initialized)
        return;
    // Set before OnInitDialog so that a show during it does not run the initialisation twice.
    m_initialized = true;
    // An override that returns false keeps whatever focus it set itself.
    if (OnInitDialog()) {
        // The first control that takes the focus gets it.
        for (int id : m_order) {
            QWidget* w = item(id);
            // The first control in template order that takes Tab focus and is enabled and not
            // hidden.
            if (w->focusPolicy() & Qt::TabFocus && w->isEnabled() && !w->isHidden()) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
}

bool Dialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void Dialog::DoDataExchange(DataExchange&) {}

bool Dialog::UpdateData(bool saveAndValidate)
{
    // A fresh exchange for each call, so a failure does not carry into the next one.
    DataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.failed();
}

void Dialog::OnOK()
{
    // A refused value leaves the dialog open with the focus on that control.
    if (!UpdateData(true))
        return;
    EndDialog(IDOK);
}

void Dialog::OnCancel() { EndDialog(IDCANCEL); }

void Dialog::OnTimer(int) {}

void Dialog::SetTimer(int id, int milliseconds)
{
    // Killing first makes a repeated number restart its timer instead of running two Qt timers.
    KillTimer(id);
    // A negative time is taken as 0.
    m_timers[id] = startTimer(qMax(0, milliseconds));
}

void Dialog::KillTimer(int id)
{
    if (auto it = m_timers.find(id); it != m_timers.end()) {
        killTimer(it->second);
        m_timers.erase(it);
    }
}

bool Dialog::HasTimer(int id) const { return m_timers.count(id) != 0; }

void Dialog::DeliverTimer(int id) { OnTimer(id); }

void Dialog::timerEvent(QTimerEvent* event)
{
    // Maps Qt's timer id back to our number; timers not started by SetTimer go to the base class.
    for (const auto& [id, qtId] : m_timers)
        if (qtId == event->timerId()) {
            OnTimer(id);
            return;
        }
    QDialog::timerEvent(event);
}

void Dialog::OnNotify(int id, Notify code, Handler handler)
{
    // A single number is a range of one, with the handler wrapped to ignore the number it is
    // passed.
    m_notifies.push_back({id, id, code, [h = std::move(handler)](int) { h(); }});
}

void Dialog::OnNotifyRange(int first, int last, Notify code, RangeHandler handler)
{
    m_notifies.push_back({first, last, code, std::move(handler)});
}

void Dialog::SendNotify(int id, Notify code)
{
    // Searched from the newest binding, so a later binding for the same number and code hides an
    // earlier one; only one handler runs.
    for (auto it = m_notifies.rbegin(); it != m_notifies.rend(); ++it)
        if (it->code == code && id >= it->first && id <= it->last) {
            // Copied before the call because the handler may add bindings, and a push_back that
            // reallocates m_notifies would destroy the handler being run.
            RangeHandler h = it->handler;
            h(id);
            return;
        }
}

bool Dialog::OnCmdMsg(int id)
{
    // Handlers bound in the command map come first; OnOK and OnCancel only answer IDOK and
    // IDCANCEL when nothing else took them.
    if (CommandTarget::OnCmdMsg(id))
        return true;
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

bool Dialog::HasCommandHandler(int id) const
{
    return id == IDOK || id == IDCANCEL || CommandTarget::HasCommandHandler(id);
}

CommandTarget* Dialog::CommandOwner() const { return CommandTargetOf(parentWidget()); }

void Dialog::showEvent(QShowEvent* event)
{
    // Initialising before the base show puts the members' values in the controls before they first
    // appear.
    EnsureInitialized();
    QDialog::showEvent(event);
}

// Routing instead of closing lets OnOK's validation keep the dialog open.
void Dialog::accept() { RouteCommand(this, IDOK); }
void Dialog::reject() { RouteCommand(this, IDCANCEL); }

int Dialog::ActivatedButton() const
{
    // Enter presses the focused push button, else the default button, else
    // it is the command IDOK.
    if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused && ItemId(focused))
        return ItemId(focused);
    // Otherwise the first default button in template order is used.
    for (int id : m_order)
        if (auto* b = itemAs<QPushButton>(id); b && b->isDefault())
            return id;
    return IDOK;
}

void Dialog::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        const int id = ActivatedButton();
        QWidget* w = item(id);
        // When the target is disabled the key is swallowed and no command is routed.
        if (w && !w->isEnabled())
            return;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->click();
        else
            RouteCommand(this, id);
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Handled here rather than by the base class, so Escape becomes the IDCANCEL command
        // through reject.
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool Dialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // Only registered controls report, and the event is never consumed.
        if (const int id = ItemId(qobject_cast<QWidget*>(watched)))
            SendNotify(id, event->type() == QEvent::FocusIn ? Notify::SetFocus : Notify::KillFocus);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vm
