#pragma once
// A deployment dialog as the workers see it, recorded: the log rows as they
// stand, every status line, the progress and the buttons.

#include "deploy/deploymentview.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

namespace deploytest {

struct Row {
    QString name;
    QString status;
};

template <class Base>
class RecordingView : public Base {
public:
    std::vector<Row> log;        // the log as it stands
    QStringList logged;          // every row ever appended, "name|status" at the end of its life
    QStringList statusLines;
    QStringList percents;
    std::vector<int> ranges;
    std::map<int, bool> enabled;
    std::map<int, QString> texts;
    bool progressShown = false;
    int selectedRow = -1;
    // Called after each row is appended (tests press Stop here).
    std::function<void(const QString& name)> onRow;
    // Called after a button is enabled or disabled.
    std::function<void(int id, bool enable)> onEnable;

    void ClearLog() override
    {
        Flush();
        log.clear();
    }
    int AppendLogRow(const QString& name, const QString& status) override
    {
        log.push_back({name, status});
        if (onRow)
            onRow(name);
        return int(log.size()) - 1;
    }
    void SetLogStatus(int row, const QString& status) override { log.at(size_t(row)).status = status; }
    void ShowLogRow(int row, bool select) override
    {
        (void)log.at(size_t(row));
        if (select)
            selectedRow = row;
    }
    void SetStatusLine(const QString& text) override { statusLines << text; }
    void ShowProgress(bool show) override { progressShown = show; }
    void SetProgressRange(int count) override { ranges.push_back(count); }
    void SetProgress(int, const QString& percent) override { percents << percent; }
    void EnableItem(int id, bool enable) override
    {
        enabled[id] = enable;
        if (onEnable)
            onEnable(id, enable);
    }
    void SetItemText(int id, const QString& text) override { texts[id] = text; }

    // Rows of the log with a non-empty name, "name|status".
    QStringList Rows() const
    {
        QStringList rows;
        for (const Row& r : log)
            if (!r.name.isEmpty())
                rows << r.name + u'|' + r.status;
        return rows;
    }
    void Flush()
    {
        for (const Row& r : log)
            if (!r.name.isEmpty())
                logged << r.name + u'|' + r.status;
    }
};

} // namespace deploytest
