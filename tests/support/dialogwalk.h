#pragma once
// A walk through every dialog a program can show. From each start (a button
// of the main screen, a key opened in the key database) it takes, in each
// dialog that opens, every button shown, the last item of every list box,
// every command of the dialog's own menu and a few taps on its texts and
// pictures (which show hidden service buttons), and so on down; each walk is
// played again from its start with one step more, as the operator would go.
// A dialog is explored once, where it is met first, or once per group of
// starts where it shows what the start chose (the key database with another
// key open). Dialogs open through the project's DialogRunner,
// whose handler calls OnDialog; the walk looks at each and closes it.

#include "tests/support/fakes.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace vm {
class Dialog;
}

namespace vm::test {

struct WalkStep {
    WalkStep(QString l, std::function<void(QDialog&)> a, QString d = {})
        : label(std::move(l)), act(std::move(a)), dialog(std::move(d))
    {
    }
    QString label;
    std::function<void(QDialog&)> act;
    QString dialog; // the dialog it is taken in
};

struct WalkStart {
    QString label;
    std::function<void()> begin;
    QString group;
};

class DialogWalk {
public:
    // Before a dialog is looked at (it may want its list filled first).
    std::function<void(QDialog&)> opened;
    // Looks at a dialog as it opens, shown and laid out.
    std::function<void(QDialog&, const QString& name)> look;
    // The steps in a dialog where the usual ones will not do; nothing: the usual.
    std::function<std::optional<std::vector<WalkStep>>(QDialog&)> stepsOf;
    // Whether a dialog is explored again in each group of starts (by
    // default a dialog is explored once, wherever it is met first).
    std::function<bool(QDialog&)> perGroup;
    // Before each walk: the settings every walk starts from.
    std::function<void()> beforeEach;
    // After each walk: true when what it started has ended.
    std::function<bool()> settled;

    void Run(const std::vector<WalkStart>& starts);
    int OnDialog(QDialog& d);

    // The usual steps of a dialog: each button shown, the last item of each
    // list box, each command of its menu, taps on its texts and pictures.
    std::vector<WalkStep> UsualSteps(QDialog& d);

    static QString NameOf(QDialog& d);
    // The dialogs met, by name, and their template numbers.
    const std::set<QString>& Met() const { return m_met; }
    const std::set<int>& Templates() const { return m_templates; }
    int Walks() const { return m_walks; }
    // The start and group of the walk going on, for messages.
    QString Where() const { return m_walk.start + QStringLiteral(", ") + m_walk.group; }
    // The group of the walk going on.
    const QString& Group() const { return m_walk.group; }

private:
    struct Walk {
        QString start;
        std::function<void()> begin;
        QString group;
        std::vector<WalkStep> path;
    };
    void AddRevealedSteps(QDialog& d, std::vector<WalkStep>& steps);
    static void Settle();

    std::deque<Walk> m_queue;
    Walk m_walk;
    size_t m_opened = 0;
    std::vector<QString> m_names;
    std::set<QString> m_explored;
    std::set<QString> m_met;
    std::set<int> m_templates;
    int m_walks = 0;
};

// The commands of a menu's items, through every popup, as the owner
// enables them.
void MenuCommands(QMenu* menu, QWidget* owner, std::vector<int>& ids);
// The item of that command, through every popup; none when there is none.
QAction* MenuAction(const QList<QAction*>& actions, int id);

// The buttons of the dialog shown now.
std::set<int> VisibleButtons(Dialog& dialog);

// A dialog's usual steps, each taken in the page `find` gives of the dialog
// open then: each button shown, the last item of each list box, taps on its
// texts and pictures; labels begin with `prefix`.
using PageOf = std::function<Dialog*(QDialog&)>;
void DialogSteps(Dialog& dialog, const PageOf& find, const QString& prefix, std::vector<WalkStep>& steps);

// Makes `target` a copy of `source` (files and folders), whatever it held:
// each walk starts from the same keys and records, whatever the one before
// deleted or changed. False when a file could not be copied.
bool RestoreFolder(const QString& source, const QString& target);

// The keys a walk opens, one of each kind, from the sample data (the
// folders below "model").
inline constexpr const char* kWalkSamples[] = {
    "1.Automobile/Arvena/AV21",        "1.Automobile/Arvena/AV30 Laser", "1.Automobile/Borsk/BK10",
    "1.Automobile/Borsk/BK12",         "1.Automobile/Caldera/CD6 Dimple", "1.Automobile/Caldera/CD7",
    "1.Automobile/Caldera/CD8 Tubular", "1.Automobile/Dovrin/DV9"};

// Agrees to every question, so that the flows go on, except to deleting:
// the walk keeps its keys and records. Keeps what each box said, from
// whichever thread asked.
class AgreeingPrompter : public ScriptedPrompter {
public:
    int MessageBox(const QString& text, const QString& caption, unsigned type, QWidget* owner) override;
};

} // namespace vm::test
