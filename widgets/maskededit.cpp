/*
 * Routes every edit of a masked line edit through vm::MaskModel. Keys, input-method commits,
 * clipboard commands and clicks become model calls, and Apply turns the MaskEditResult of each
 * into a beep, a redraw and a caret position. Render writes the display text back with
 * m_nRenderDepth raised, so OnTextChanged can tell the control's own setText apart from a text set
 * from outside. Outside texts go to TakeOutsideText. With no mask, every handler falls through to
 * QLineEdit.
 */
#include "widgets/maskededit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPointer>

namespace {

// Characters below space and DEL count as unprintable; everything else, non-ASCII included, is
// printable.
bool IsPrintable(QChar c)
{
    return c.unicode() >= 32 && c.unicode() != 127;
}

// A key that types its text; control characters keep the edit's own meaning.
// AltGr arrives as Control+Alt on some keyboards and still types.
bool TypesText(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty() || !IsPrintable(text.front()))
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Control without Alt, or any Meta, makes the key a shortcut rather than text.
    return !(mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::AltModifier)) &&
           !mods.testFlag(Qt::MetaModifier);
}

// Keys with which QLineEdit would change the text behind the mask's back.
bool EditsOnItsOwn(const QKeyEvent* event)
{
    // Each key matched here is swallowed by keyPressEvent while a mask is set.
    for (QKeySequence::StandardKey key :
         {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
          QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine})
        if (event->matches(key))
            return true;
    return false;
}

} // namespace

COXMaskedEdit::COXMaskedEdit(QWidget* parent)
    : QLineEdit(parent)
{
    // The separators are read from the locale before the first parse, because ParseMask copies
    // them into the separator elements.
    m_model.SetSeparatorsFrom(QLocale::system());
    m_model.ParseMask(QString());
    // The edit control takes no dropped text.
    setAcceptDrops(false);
    // Every text change, the control's own included, reaches OnTextChanged; Render's own are
    // filtered there.
    connect(this, &QLineEdit::textChanged, this, &COXMaskedEdit::OnTextChanged);
}

void COXMaskedEdit::SetWindowText(const QString& text)
{
    if (m_model.HasMask())
        TakeOutsideText(text);
    else
        setText(text);
}

void COXMaskedEdit::ParseMask(const QString& mask)
{
    m_model.ParseMask(mask);
    Render(m_model.CaretToInput(0));
}

void COXMaskedEdit::ClearMask()
{
    if (m_model.HasMask())
        m_model.ClearMask();
    else
        setText(QString());
}

bool COXMaskedEdit::SetPromptSymbol(QChar prompt)
{
    const bool ok = m_model.SetPromptSymbol(prompt);
    // The caret stays where it was, as only places showing the prompt change and the text keeps
    // its length.
    Render(cursorPosition());
    return ok;
}

bool COXMaskedEdit::SetEnteredData(const QString& text, bool raw)
{
    const bool ok = m_model.SetEnteredData(text, raw);
    Render(m_model.CaretToInput(0));
    return ok;
}

QString COXMaskedEdit::GetEnteredData() const
{
    return m_model.HasMask() ? m_model.GetEnteredData() : text();
}

void COXMaskedEdit::Cut()
{
    if (!m_model.HasMask()) {
        cut();
        return;
    }
    const QString selected = selectedText();
    // The selected text is read before the model deletes it, and it goes to the clipboard only
    // when there was a selection.
    const vm::MaskEditResult result = m_model.DeleteSelection(SelStart(), SelEnd());
    if (!selected.isEmpty())
        QGuiApplication::clipboard()->setText(selected);
    Apply(result);
}

void COXMaskedEdit::Paste()
{
    if (!m_model.HasMask()) {
        paste();
        return;
    }
    Apply(m_model.Paste(QGuiApplication::clipboard()->text(), SelStart(), SelEnd()));
}

void COXMaskedEdit::Clear()
{
    if (!m_model.HasMask()) {
        del();
        return;
    }
    Apply(m_model.DeleteSelection(SelStart(), SelEnd()));
}

void COXMaskedEdit::OnBadInput()
{
    QApplication::beep();
}

void COXMaskedEdit::keyPressEvent(QKeyEvent* event)
{
    if (!m_model.HasMask()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_Insert:
        m_model.SetOptionFlag(!m_model.InsertMode());
        event->accept();
        return;
    case Qt::Key_Delete:
        // Delete and Backspace go to the model, which moves the later input characters back across
        // literals, instead of QLineEdit removing literals too.
        Apply(m_model.KeyDelete(SelStart(), SelEnd()));
        event->accept();
        return;
    case Qt::Key_Backspace:
        Apply(m_model.KeyBackspace(SelStart(), SelEnd()));
        event->accept();
        return;
    case Qt::Key_Home:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // The line edit moves the caret first; without Shift it is then pushed right onto the next
        // input place, skipping literals, while with Shift the selection stays as QLineEdit made
        // it.
        QLineEdit::keyPressEvent(event);
        if (!shift)
            SetCaret(m_model.CaretToInput(cursorPosition()));
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        QLineEdit::keyPressEvent(event);
        // Moving left lands just after the nearest input place to the left (see CaretBack), so the
        // caret never rests inside a literal run.
        if (!shift)
            SetCaret(m_model.CaretBack(cursorPosition()));
        return;
    default:
        break;
    }
    if (event->matches(QKeySequence::Cut)) {
        Cut();
        event->accept();
    } else if (event->matches(QKeySequence::Paste)) {
        Paste();
        event->accept();
    } else if (EditsOnItsOwn(event)) {
        event->accept();
    } else if (TypesText(event)) {
        // Each printable character is typed on its own, so a key text of several characters fills
        // successive places.
        for (QChar c : event->text())
            if (IsPrintable(c))
                Type(c);
        event->accept();
    } else {
        QLineEdit::keyPressEvent(event);
    }
}

void COXMaskedEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (!m_model.HasMask()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Only the committed text is used; the preedit text is never passed to the line edit.
    for (QChar c : event->commitString())
        if (IsPrintable(c))
            Type(c);
    event->accept();
}

void COXMaskedEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Tabbing in selects the whole text; the caret goes to the first input instead.
    if (m_model.HasMask() && hasSelectedText() && selectedText().size() == text().size())
        SetCaret(m_model.CaretToInput(0));
}

void COXMaskedEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!m_model.HasMask())
        return;
    MaskedEditValidate answer;
    emit validate(&answer);
    // The entry stands when the parent leaves valid set and either turns off the default check or
    // OnValidate passes. Otherwise the focus is taken back.
    if (answer.valid && !(answer.defaultCheck && !OnValidate()))
        return;
    // Taking the focus back while it is being handed over would fight the
    // widget that gets it; do it once the change is through.
    QMetaObject::invokeMethod(
        this,
        [this, caret = answer.caretPosition] {
            // The beep and the caret move follow once the focus is back, with the caret at the
            // place the parent chose (0 unless it set one).
            setFocus(Qt::OtherFocusReason);
            OnBadInput();
            SetCaret(caret);
        },
        Qt::QueuedConnection);
}

void COXMaskedEdit::mousePressEvent(QMouseEvent* event)
{
    // A left click into an unfocused entry that holds no characters puts the caret on the first
    // input place instead of where the click fell, and the press goes no further.
    if (m_model.HasMask() && event->button() == Qt::LeftButton && !hasFocus() && m_model.AllEmpty()) {
        setFocus(Qt::MouseFocusReason);
        SetCaret(m_model.CaretToInput(0));
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void COXMaskedEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button would paste the selection behind the mask's back.
    if (m_model.HasMask() && event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void COXMaskedEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_model.HasMask()) {
        QLineEdit::contextMenuEvent(event);
        return;
    }
    // The line edit's own menu, with its commands going through the mask and
    // no undo (it would bring back text the mask no longer holds).
    auto* menu = new QMenu(this);
    const bool selected = hasSelectedText();
    // The labels use QLineEdit's translations so the menu reads as the stock one, with each
    // shortcut shown after a tab.
    auto add = [&](const char* name, const char* text, QKeySequence::StandardKey key, bool enabled) {
        QString label = QLineEdit::tr(text);
        const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
        if (!shortcut.isEmpty())
            label += u'\t' + shortcut;
        QAction* action = menu->addAction(label);
        action->setObjectName(QLatin1String(name));
        action->setEnabled(enabled);
        return action;
    };
    add("edit-undo", "&Undo", QKeySequence::Undo, false);
    add("edit-redo", "&Redo", QKeySequence::Redo, false);
    menu->addSeparator();
    connect(add("edit-cut", "Cu&t", QKeySequence::Cut, selected), &QAction::triggered, this, &COXMaskedEdit::Cut);
    connect(add("edit-copy", "&Copy", QKeySequence::Copy, selected), &QAction::triggered, this, &QLineEdit::copy);
    connect(add("edit-paste", "&Paste", QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty()),
            &QAction::triggered, this, &COXMaskedEdit::Paste);
    connect(add("edit-delete", "Delete", QKeySequence::UnknownKey, selected), &QAction::triggered, this,
            &COXMaskedEdit::Clear);
    menu->addSeparator();
    connect(add("select-all", "Select All", QKeySequence::SelectAll, !text().isEmpty()), &QAction::triggered, this,
            &QLineEdit::selectAll);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void COXMaskedEdit::Render(int caret)
{
    // While the depth is raised, OnTextChanged ignores the change instead of taking the text back
    // in as if set from outside.
    ++m_nRenderDepth;
    setText(m_model.GetDisplayText());
    --m_nRenderDepth;
    SetCaret(caret);
    // Sent once the text is in place, so a handler may set the text again.
    emit updated();
    if (m_bNotifyChange)
        emit changed();
}

void COXMaskedEdit::SetCaret(int position)
{
    setCursorPosition(position);
}

void COXMaskedEdit::Apply(const vm::MaskEditResult& result)
{
    // A refused edit still sets the caret, and redraws when the model has changed.
    if (result.bad)
        OnBadInput();
    if (result.render)
        Render(result.caret);
    else
        SetCaret(result.caret);
}

void COXMaskedEdit::Type(QChar c)
{
    Apply(m_model.TypeChar(c, SelStart(), SelEnd()));
}

void COXMaskedEdit::OnTextChanged(const QString& text)
{
    if (m_nRenderDepth > 0)
        return;
    if (!m_model.HasMask()) {
        emit updated();
        emit changed();
        return;
    }
    // Any other change, such as QLineEdit's own setText, clear, cut or paste, is fed back into the
    // model.
    TakeOutsideText(text);
}

// A text set from outside: its characters go into the input positions.
void COXMaskedEdit::TakeOutsideText(const QString& text)
{
    // The flag is restored right after Render, so only this one showing skips changed().
    m_bNotifyChange = false;
    m_model.SetText(text);
    Render(m_model.CaretToInput(0));
    m_bNotifyChange = true;
}

int COXMaskedEdit::SelStart() const
{
    // Without a selection both ends are the caret, giving an empty range at it.
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

int COXMaskedEdit::SelEnd() const
{
    return hasSelectedText() ? selectionEnd() : cursorPosition();
}
