/*
 * Implements command targets. Each target keeps tables of single-number and range handlers and
 * looks only in its own tables; the free route functions walk the target, its owners and then the
 * application until one takes the command. Posting goes through the Qt event loop holding only a
 * weak reference, so a posted call to a destroyed target is dropped. The application target is one
 * global pointer, cleared when that target is destroyed.
 */
#include "framework/commands.h"

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <vector>

namespace vm {
namespace {

// The application target; a target's destructor clears it only if it still holds that target.
std::atomic<CommandTarget*> g_app{nullptr};

// The route without repeats: the start, its owners, the application.
std::vector<CommandTarget*> Route(CommandTarget* start)
{
    std::vector<CommandTarget*> route;
    auto seen = [&](CommandTarget* t) { return std::find(route.begin(), route.end(), t) != route.end(); };
    // The seen check stops an owner chain that loops back on itself; the application is added last
    // unless the chain already holds it.
    for (CommandTarget* t = start; t && !seen(t); t = t->CommandOwner())
        route.push_back(t);
    if (CommandTarget* app = CommandTarget::App(); app && !seen(app))
        route.push_back(app);
    return route;
}

} // namespace

// Posted calls keep only a weak reference to m_alive, which expires once this target is destroyed
// and its shared_ptr goes with it.
CommandTarget::CommandTarget() : m_alive(std::make_shared<CommandTarget*>(this)) {}

CommandTarget::~CommandTarget()
{
    CommandTarget* self = this;
    // Clears the global only when it holds this target, so destroying any other target leaves the
    // application in place.
    g_app.compare_exchange_strong(self, nullptr);
}

void CommandTarget::OnCommand(int id, Handler handler) { m_commands[id] = std::move(handler); }

void CommandTarget::OnCommandRange(int first, int last, RangeHandler handler)
{
    m_ranges.push_back({first, last, std::move(handler)});
}

void CommandTarget::OnUpdateCommand(int id, UpdateHandler handler) { m_updates[id] = std::move(handler); }

void CommandTarget::OnUpdateCommandRange(int first, int last, UpdateHandler handler)
{
    m_updateRanges.push_back({first, last, std::move(handler)});
}

void CommandTarget::OnMessage(int message, MessageHandler handler) { m_messages[message] = std::move(handler); }

bool CommandTarget::OnCmdMsg(int id)
{
    if (auto it = m_commands.find(id); it != m_commands.end() && it->second) {
        // Copied before the call, so a handler that replaces its own entry in m_commands does not
        // destroy the function while it runs.
        Handler h = it->second; // the handler may rebind itself
        h();
        return true;
    }
    // Ranges are tried newest first, so a later range overlapping an earlier one wins; a
    // single-number binding beats any range.
    for (auto it = m_ranges.rbegin(); it != m_ranges.rend(); ++it)
        if (id >= it->first && id <= it->last && it->handler) {
            RangeHandler h = it->handler;
            h(id);
            return true;
        }
    return false;
}

bool CommandTarget::OnUpdateCmdMsg(CmdUI& ui)
{
    if (auto it = m_updates.find(ui.Id()); it != m_updates.end() && it->second) {
        it->second(ui);
        return true;
    }
    for (auto it = m_updateRanges.rbegin(); it != m_updateRanges.rend(); ++it)
        if (ui.Id() >= it->first && ui.Id() <= it->last && it->handler) {
            it->handler(ui);
            return true;
        }
    return false;
}

bool CommandTarget::HasCommandHandler(int id) const
{
    if (auto it = m_commands.find(id); it != m_commands.end() && it->second)
        return true;
    // Order is irrelevant here; only whether some range covers id.
    for (const Range& r : m_ranges)
        if (id >= r.first && id <= r.last && r.handler)
            return true;
    return false;
}

bool CommandTarget::SendCommand(int id) { return RouteCommand(this, id); }

void CommandTarget::PostCommand(int id)
{
    // The id is captured by value; the command is routed from this target when the queued call
    // runs.
    Post([id](CommandTarget& t) { t.SendCommand(id); });
}

long long CommandTarget::SendMessage(int message, long long wParam, long long lParam)
{
    auto it = m_messages.find(message);
    // An unbound message or an empty handler returns 0, the same as a handler that returns 0.
    if (it == m_messages.end() || !it->second)
        return 0;
    MessageHandler h = it->second;
    return h(wParam, lParam);
}

void CommandTarget::PostMessage(int message, long long wParam, long long lParam)
{
    Post([=](CommandTarget& t) { t.SendMessage(message, wParam, lParam); });
}

void CommandTarget::Post(std::function<void(CommandTarget&)> f)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object nothing is queued and f is dropped.
    if (!app)
        return;
    // lock fails when the target was destroyed before the queued call ran, and f is then skipped.
    std::weak_ptr<CommandTarget*> alive = m_alive;
    QMetaObject::invokeMethod(
        app,
        [alive, f = std::move(f)] {
            if (auto p = alive.lock())
                f(**p);
        },
        Qt::QueuedConnection);
}

CommandTarget* CommandTarget::App() { return g_app.load(); }
void CommandTarget::SetApp(CommandTarget* target) { g_app.store(target); }

bool RouteCommand(CommandTarget* start, int id)
{
    for (CommandTarget* t : Route(start))
        if (t->OnCmdMsg(id))
            return true;
    return false;
}

bool RouteUpdate(CommandTarget* start, CmdUI& ui)
{
    for (CommandTarget* t : Route(start))
        if (t->OnUpdateCmdMsg(ui))
            return true;
    return false;
}

bool RouteHasHandler(CommandTarget* start, int id)
{
    for (CommandTarget* t : Route(start))
        if (t->HasCommandHandler(id))
            return true;
    return false;
}

CommandTarget* CommandTargetOf(QWidget* widget)
{
    // Walks up the parent chain; the widget itself counts when it is a target.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* t = dynamic_cast<CommandTarget*>(w))
            return t;
    return nullptr;
}

} // namespace vm
