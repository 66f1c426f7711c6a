/*
 * Reports whether the system's network information says the computer is online, loading the
 * default backend on first use.
 */
#include "platform/connectivity.h"

#include <QNetworkInformation>

namespace vm {

bool InternetConnected()
{
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        return false;
    const QNetworkInformation* info = QNetworkInformation::instance();
    return info && info->reachability() == QNetworkInformation::Reachability::Online;
}

} // namespace vm
