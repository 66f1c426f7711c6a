#pragma once
// A key-cutting machine on a pseudo-terminal: the program opens the slave
// side as its serial port, the simulator keeps the master (and a slave
// descriptor of its own, so the line is always there to read). It collects
// what arrives (one transmission per zero byte), checks the framing, records
// the line settings as the bytes arrive, and answers scripted replies to a
// reader that opens the port after a request.

#include "tools/machine-simulator/jobparser.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace vm::test {

struct LineSettings {
    int baudRate = 0;
    int dataBits = 0;
    bool parity = false;
    bool twoStopBits = false;
    bool hardwareFlow = false; // RTS/CTS
    bool xonXoffOut = false;
    bool xonXoffIn = false;
    int xon = 0;
    int xoff = 0;
    friend bool operator==(const LineSettings&, const LineSettings&) = default;
};

struct Transmission {
    QByteArray bytes;      // as received, up to and including the zero byte
    int session = 0;       // the opening of the port that carried its first byte (from 1)
    LineSettings settings; // as the port was set when its first bytes arrived

    // The bytes before the zero, from the ANSI code page.
    QString Text() const;
    ParsedJob Path(const MachineFrame& frame = {}) const;
};

// Bytes that arrived between two pauses of the sender.
struct Burst {
    int bytes = 0;
    int pauseBeforeMs = 0; // pauses marked since the previous burst of the session
    int session = 0;
};

class MachineSimulator {
public:
    MachineSimulator() = default;
    ~MachineSimulator();
    MachineSimulator(const MachineSimulator&) = delete;
    MachineSimulator& operator=(const MachineSimulator&) = delete;

    // Opens the pseudo-terminal pair and starts listening.
    bool Start();
    // Stops listening and closes the master: the port's writer then fails.
    void Stop();
    // The port to point the program at: a link of its own to the slave, so
    // a port lock left by a previous user of the same pseudo-terminal number
    // never stands in the way.
    QString PortPath() const { return m_linkPath; }
    // The slave itself.
    QString DevicePath() const { return m_slavePath; }

    // Once a transmission containing trigger has been received and its
    // port closed, reply is written as soon as the port is opened again.
    void AddReply(const QByteArray& trigger, const QByteArray& reply);
    // Forgets the replies added so far, and any waiting for a reader.
    void ClearReplies();

    // For the sender's pauses (through a test sleeper): takes in everything
    // written so far, then counts a pause of ms. False when the simulator did
    // not answer in time.
    bool MarkPause(int ms);
    // While paused, nothing is read while the port is held, so a long write
    // stalls with the port open.
    void PauseReading();
    void ResumeReading();
    // Bytes waiting on the master side.
    int PendingBytes() const;
    // Holds the line as a machine whose buffer is full does through flow
    // control: the port takes no further byte until the line is released.
    // What it took before stays in the line.
    bool HoldLine();
    bool ReleaseLine();

    std::vector<Transmission> Transmissions() const;
    std::vector<Burst> Bursts() const;
    // One line per session whose bytes are not exactly one text ended by its
    // only zero byte.
    QStringList FramingErrors() const;
    qint64 BytesReceived() const;
    int Sessions() const;
    bool PortHeld() const;
    int RepliesSent() const;

    // Called on the simulator's thread for each transmission.
    std::function<void(const Transmission&)> onTransmission;

private:
    void Run();
    void Wake();
    // Reads what the line holds into the inbox and hands it to the sessions
    // in the order the openings and closings came.
    void Pump(bool readData);
    void ReadRaw();
    void DrainEvents();
    void Deliver();
    void Take(const QByteArray& data);
    void OnOpen();
    void OnClose(bool openedForWriting);
    void CloseBurst();
    LineSettings Sample() const;

    int m_master = -1;
    int m_slave = -1; // the simulator's own, never read
    int m_inotify = -1;
    int m_wake[2] = {-1, -1};
    QString m_slavePath;
    QString m_linkPath;
    std::unique_ptr<QTemporaryDir> m_linkDir;
    std::thread m_thread;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    // requests to the simulator's thread
    bool m_stopRequested = false;
    std::vector<int> m_marks; // pauses waiting to be marked
    int m_marksDone = 0;
    int m_marksAsked = 0;
    bool m_readingPaused = false;

    // the simulator thread's alone: bytes read but not yet given to a
    // session, and openings and closings not yet handled
    QByteArray m_inbox;
    std::deque<std::uint32_t> m_events;

    // what the thread found
    int m_holders = 0;
    int m_session = 0;
    QByteArray m_partial;
    LineSettings m_partialSettings;
    int m_partialSession = 0;
    QByteArray m_sessionBytes;
    int m_burstBytes = 0;
    int m_pauseMs = 0;
    qint64 m_received = 0;
    std::vector<Transmission> m_transmissions;
    std::vector<Burst> m_bursts;
    QStringList m_framingErrors;
    std::vector<std::pair<QByteArray, QByteArray>> m_replies;
    std::vector<QByteArray> m_armed;
    int m_repliesSent = 0;
};

} // namespace vm::test
