#pragma once
// A horizontal up-down control: two arrow buttons that report a step. As
// with the system's control in its default range (100 down to 0), the right
// arrow gives a step of -1 and the left arrow a step of +1.

#include <QWidget>

class QToolButton;

namespace vm {

class UpDownControl : public QWidget {
    Q_OBJECT
public:
    explicit UpDownControl(QWidget* parent = nullptr);

    QToolButton* LeftArrow() const { return m_left; }
    QToolButton* RightArrow() const { return m_right; }

signals:
    void deltaPos(int delta);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* m_left;
    QToolButton* m_right;
};

} // namespace vm
