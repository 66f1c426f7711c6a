#pragma once
// Catches the program's real message boxes as they show: records each box's
// title and text and answers it with a button of the test's choice (the
// default button when none is queued), so a flow runs through the real
// boxes the operator would see.

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <deque>
#include <vector>

namespace vm::test {

class BoxWatcher : public QObject {
public:
    struct Box {
        QString title;
        QString text;
    };
    BoxWatcher();
    ~BoxWatcher() override;
    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;

    // Buttons to press, in order; a box after the last presses its default.
    std::deque<QMessageBox::StandardButton> answers;
    std::vector<Box> boxes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace vm::test
