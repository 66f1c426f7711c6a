/*
 * Holds a single reply slot guarded by a mutex. Put and PutFailure overwrite any reply still
 * waiting and stamp it with the token last passed to Expect; Take or Clear empty the slot.
 */
#include "machine/link/decodereply.h"

#include <QMutexLocker>

DecodeReplyText DecodeReply;

void DecodeReplyText::Expect(std::uint64_t keyToken)
{
    QMutexLocker lock(&m_mutex);
    m_expected = keyToken;
}

void DecodeReplyText::Put(const QString& bitting)
{
    QMutexLocker lock(&m_mutex);
    m_reply = {DecodeOutcome::Bitting, bitting, m_expected};
    m_full = true;
}

void DecodeReplyText::PutFailure(DecodeOutcome outcome)
{
    QMutexLocker lock(&m_mutex);
    m_reply = {outcome, QString(), m_expected};
    m_full = true;
}

std::optional<DecodeReplyText::Reply> DecodeReplyText::Take()
{
    QMutexLocker lock(&m_mutex);
    if (!m_full)
        return std::nullopt;
    // The slot is reset after the move, so a later Take returns nothing until the reader puts a
    // reply again.
    Reply reply = std::move(m_reply);
    m_reply = {};
    m_full = false;
    return reply;
}

bool DecodeReplyText::IsEmpty() const
{
    QMutexLocker lock(&m_mutex);
    return !m_full;
}

void DecodeReplyText::Clear()
{
    QMutexLocker lock(&m_mutex);
    m_reply = {};
    m_full = false;
}
