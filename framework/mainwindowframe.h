#pragma once
// A program's main window: its form (the view) sees every command before
// the window does, and other programs find the window by its title and can
// ask it to close or send it a command.

#include "framework/commands.h"

#include <QMainWindow>
#include <memory>

namespace vm {

class ProgramWindow;

class MainWindowFrame : public QMainWindow, public CommandTarget {
    Q_OBJECT
public:
    MainWindowFrame();
    ~MainWindowFrame() override;

    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdMsg(CmdUI& ui) override;
    bool HasCommandHandler(int id) const override;

    // A message another program posted or sent to this window; close
    // (WM_CLOSE) and commands (WM_COMMAND) are understood here.
    virtual qint64 OnWindowMessage(int message, qint64 wParam, qint64 lParam);

protected:
    void SetRouteView(CommandTarget* view) { m_routeView = view; }
    // The registration, made when the window first shows; none before.
    ProgramWindow* Registration() const { return m_registration.get(); }
    void showEvent(QShowEvent* event) override;

private:
    CommandTarget* m_routeView = nullptr;
    std::unique_ptr<ProgramWindow> m_registration;
};

} // namespace vm
