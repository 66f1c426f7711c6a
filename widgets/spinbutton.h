#pragma once
// A pair of arrow buttons beside an edit: the owner decides what each arrow
// does to the edit's text. Takes the place of a template control (any kind)
// through Dialog::SubclassItem; a control wider than tall gets left and right
// arrows, any other up and down arrows.

#include "framework/dialog.h"

#include <QWidget>

class QToolButton;

namespace vm {

class SpinButton : public QWidget, public SubclassHook {
    Q_OBJECT
public:
    explicit SpinButton(QWidget* parent = nullptr);

    bool IsHorizontal() const { return m_horizontal; }
    void SetHorizontal(bool horizontal);

    // What a click on an arrow does: +1 for the up or right arrow, -1 for
    // the down or left arrow.
    void Press(int direction);

    void PreSubclass(const ControlTemplate* tmpl, QWidget* old) override;

signals:
    void stepped(int direction);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange();

    QToolButton* m_plus;  // up or right
    QToolButton* m_minus; // down or left
    bool m_horizontal = false;
};

} // namespace vm
