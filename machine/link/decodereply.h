#pragma once
// The outcome of a decode on its way from the reply reader to the key
// database dialog: the reader puts it, timer 3 of the dialog takes it. The
// request names the key it was made for, so that an answer arriving after
// another key was opened is dropped instead of landing on that key.

#include <QMutex>
#include <QString>

#include <cstdint>
#include <optional>

enum class DecodeOutcome {
    Bitting,     // the machine read the key
    NoAnswer,    // the reader gave up: nothing came, or the port could not be opened
    NotABitting, // something came, but no "!RB" digits ";"
    Abandoned,   // another transmission stopped the reader before an answer came
};

class DecodeReplyText {
public:
    struct Reply {
        DecodeOutcome outcome = DecodeOutcome::Bitting;
        QString bitting; // for DecodeOutcome::Bitting
        std::uint64_t keyToken = 0;
    };

    // The decode flow, as it sends a request for the key open under that token.
    void Expect(std::uint64_t keyToken);
    // The reader: the bitting text cut out of the machine's answer.
    void Put(const QString& bitting);
    // The reader: no bitting came of the request.
    void PutFailure(DecodeOutcome outcome);
    // Takes the reply and empties it; nothing when none is waiting.
    std::optional<Reply> Take();
    bool IsEmpty() const;
    void Clear();

private:
    // The reader thread and the user-interface thread both touch the text.
    mutable QMutex m_mutex;
    Reply m_reply;
    std::uint64_t m_expected = 0;
    bool m_full = false;
};

extern DecodeReplyText DecodeReply;
