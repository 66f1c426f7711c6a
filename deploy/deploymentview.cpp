/*
 * Helpers that drive a DeploymentView: the percent text, the start of the copying step, kilobyte
 * text, and the heading and closing rows of the log.
 */
#include "deploy/deploymentview.h"

#include "framework/seams.h"

namespace vm {

QString DeploymentPercent(int position, int count)
{
    // Position 1 of count 4 gives 1/3 * 100 + 0.5 = 33.8, truncated to 33%; a count of 0 or 1
    // always reads 100%.
    const int percent = count <= 1 ? 100 : int(double(position) / double(count - 1) * 100.0 + 0.5);
    return QStringLiteral("%1%").arg(percent);
}

void BeginCopying(DeploymentView& view, int count)
{
    view.ShowProgress(true);
    view.EnableItem(IDCANCEL, false);
    view.ClearLog();
    view.SetStatusLine(LoadString(IDS_DEPLOY_UPDATING));
    view.SetProgressRange(count);
    view.SetProgress(0, DeploymentPercent(0, count));
}

// Adding 1023 rounds up: 0 bytes gives 0, 1 and 1024 give 1, and 1025 gives 2.
QString Kilobytes(std::uint64_t bytes) { return QString::number((bytes + 1023) / 1024); }

void AppendHeading(DeploymentView& view, int stringId)
{
    view.AppendLogRow({});
    view.AppendLogRow({});
    view.AppendLogRow(LoadString(stringId));
}

void AppendClosingRow(DeploymentView& view, const QString& text)
{
    view.AppendLogRow({});
    // The row number returned by AppendLogRow is scrolled into view without selecting it.
    view.ShowLogRow(view.AppendLogRow(text));
}

} // namespace vm
