/*
 * Sends the key-database command on every new document after the first, which only sets
 * m_bFirstNew.
 */
#include "handheld/pocketvelmordoc.h"

namespace handheld {
namespace {

constexpr int kKeyDatabase = 1105;

} // namespace

bool CPocketVelmorDoc::OnNewDocument()
{
    if (m_bFirstNew && sendCommand)
        sendCommand(kKeyDatabase);
    m_bFirstNew = 1;
    return true;
}

} // namespace handheld
