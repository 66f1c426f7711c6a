#pragma once
// Commands and messages by number. A command goes to the window it was given
// to, then to that window's owners, then to the application; the first with a
// handler takes it. Posting queues it behind everything already posted.
// Before a menu shows, every command in it asks the same route for its state.

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QWidget;

namespace vm {

// State of one command in a menu, filled by an update handler.
class CmdUI {
public:
    explicit CmdUI(int id) : m_id(id) {}
    int Id() const { return m_id; }
    void Enable(bool on = true) { m_enabled = on; }
    void SetCheck(int check = 1) { m_check = check; }
    void SetText(const QString& text) { m_text = text; }

    bool Enabled() const { return m_enabled; }
    int Check() const { return m_check; }
    const std::optional<QString>& Text() const { return m_text; }

private:
    int m_id;
    bool m_enabled = true;
    int m_check = -1; // -1 untouched
    std::optional<QString> m_text;
};

class CommandTarget {
public:
    using Handler = std::function<void()>;
    using RangeHandler = std::function<void(int id)>;
    using UpdateHandler = std::function<void(CmdUI&)>;
    using MessageHandler = std::function<long long(long long wParam, long long lParam)>;

    CommandTarget();
    virtual ~CommandTarget();
    CommandTarget(const CommandTarget&) = delete;
    CommandTarget& operator=(const CommandTarget&) = delete;

    // The handler table. A later binding of the same number replaces the
    // earlier one.
    void OnCommand(int id, Handler handler);
    void OnCommandRange(int first, int last, RangeHandler handler);
    void OnUpdateCommand(int id, UpdateHandler handler);
    void OnUpdateCommandRange(int first, int last, UpdateHandler handler);
    void OnMessage(int message, MessageHandler handler);

    // This target's own handlers only (no routing). True when handled.
    virtual bool OnCmdMsg(int id);
    virtual bool OnUpdateCmdMsg(CmdUI& ui);
    virtual bool HasCommandHandler(int id) const;

    // The next target on the route after this one (the owner), or nullptr.
    virtual CommandTarget* CommandOwner() const { return nullptr; }

    // Routes a command from this target on; true when some handler took it.
    bool SendCommand(int id);
    // Queues the command; it is routed from this target once the event loop
    // runs, unless the target is gone by then.
    void PostCommand(int id);

    // A numbered message to this target alone; 0 when it has no handler.
    long long SendMessage(int message, long long wParam = 0, long long lParam = 0);
    void PostMessage(int message, long long wParam = 0, long long lParam = 0);

    // The target that receives commands nobody on the route handled.
    static CommandTarget* App();
    static void SetApp(CommandTarget* target);

protected:
    // Runs f on the user-interface thread later, unless this target is gone.
    void Post(std::function<void(CommandTarget&)> f);

private:
    struct Range {
        int first, last;
        RangeHandler handler;
    };
    struct UpdateRange {
        int first, last;
        UpdateHandler handler;
    };
    std::map<int, Handler> m_commands;
    std::vector<Range> m_ranges;
    std::map<int, UpdateHandler> m_updates;
    std::vector<UpdateRange> m_updateRanges;
    std::map<int, MessageHandler> m_messages;
    std::shared_ptr<CommandTarget*> m_alive;
};

// The route of a command: the target, its owners, the application.
bool RouteCommand(CommandTarget* start, int id);
// Asks the route for the state of a command; false when no update handler
// answered.
bool RouteUpdate(CommandTarget* start, CmdUI& ui);
// Whether any target on the route handles the command.
bool RouteHasHandler(CommandTarget* start, int id);

// The nearest command target at or above a widget, or nullptr.
CommandTarget* CommandTargetOf(QWidget* widget);

enum : int { WM_USER = 0x0400 };

} // namespace vm
