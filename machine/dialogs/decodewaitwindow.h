#pragma once
// The wait window of a decode: from the request until the machine's answer
// is taken it says that the program waits for the machine and how long that
// may take, and counts down. It is the only wait window of the decode: the
// request goes out without one of its own.

#include <QPointer>
#include <QTimer>

class CProgressDlg;
class QWidget;

namespace vm {

class DecodeWaitWindow {
public:
    // limitSeconds: the longest the reader listens for the answer.
    DecodeWaitWindow(QWidget* parent, int limitSeconds);
    ~DecodeWaitWindow();
    DecodeWaitWindow(const DecodeWaitWindow&) = delete;
    DecodeWaitWindow& operator=(const DecodeWaitWindow&) = delete;

    // A second request re-arms the reader: the count starts again.
    void Restart();

private:
    void Show();

    QPointer<CProgressDlg> m_dialog;
    QTimer m_tick;
    int m_limit;
    int m_elapsed = 0;
};

} // namespace vm
