#pragma once
// A one-line edit whose text follows a mask (see vm::MaskModel). Every change
// goes through the model and the whole text is shown again. Without a mask
// the control is a plain line edit.
//
// Listen to updated() and changed(), not to textChanged(): a text set from
// outside (SetWindowText(), setText(), clear(), ...) is taken apart into the
// input positions and shown again with the caret on the first input
// position, and sends updated() only; typing sends both. Set texts through
// SetWindowText (the dialogs' data exchange does): QLineEdit::setText drops
// a text equal to the one shown.

#include "framework/dialog.h"
#include "widgets/maskmodel.h"

#include <QLineEdit>

// What the parent may answer when the control loses the focus.
struct MaskedEditValidate {
    bool valid = true;
    bool defaultCheck = true;
    int caretPosition = 0;
};

class COXMaskedEdit : public QLineEdit, public vm::WindowTextTarget {
    Q_OBJECT
public:
    explicit COXMaskedEdit(QWidget* parent = nullptr);

    // A text set from outside, also one equal to the text shown.
    void SetWindowText(const QString& text) override;

    void ParseMask(const QString& mask);
    // What the input positions take besides their mask's kind of
    // character: typed, pasted and set characters alike (vm::MaskModel).
    void SetInputRule(vm::MaskModel::InputRule rule) { m_model.SetInputRule(std::move(rule)); }
    void ClearMask();
    // The handheld passes the prompt; the desktop always uses "_".
    bool SetPromptSymbol(QChar prompt = QChar(u'_'));
    // TRUE: typing inserts; FALSE: typing overwrites.
    void SetOptionFlag(bool insert) { m_model.SetOptionFlag(insert); }
    bool GetOptionFlag() const { return m_model.InsertMode(); }
    bool SetEnteredData(const QString& text, bool raw);
    QString GetEnteredData() const;
    QString GetDisplayText() const { return m_model.GetDisplayText(); }
    QString MergeText(const QString& text) const { return m_model.MergeText(text); }
    const vm::MaskModel& Model() const { return m_model; }

    // The clipboard commands as the control handles them; QLineEdit's own
    // cut(), paste() and del() would arrive as a text set from outside.
    void Cut();
    void Paste();
    void Clear();

signals:
    // After every time the control shows its text.
    void updated();
    // After every showing that was not caused by a text set from outside.
    void changed();
    // On losing the focus; the parent may refuse the entry.
    void validate(MaskedEditValidate* answer);

protected:
    virtual void OnBadInput();
    // The control's own check on losing the focus.
    virtual bool OnValidate() { return true; }

    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Render(int caret);
    void SetCaret(int position);
    void Apply(const vm::MaskEditResult& result);
    void Type(QChar c);
    void OnTextChanged(const QString& text);
    void TakeOutsideText(const QString& text);
    int SelStart() const;
    int SelEnd() const;

    vm::MaskModel m_model;
    int m_nRenderDepth = 0;
    bool m_bNotifyChange = true;
};
