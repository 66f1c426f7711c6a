#include "deploy/deploymentview.h"

namespace vm {

QString DeploymentPercent(int position, int count)
{
    const int percent = count <= 1 ? 100 : int(double(position) / double(count - 1) * 100.0 + 0.5);
    return QStringLiteral("%1%").arg(percent);
}

} // namespace vm
