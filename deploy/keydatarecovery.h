#pragma once
// Restores the key data from the archive "tolvik.lcf" beside the program
// when the folder "model" has gone: every entry is written into the program
// folder under its stored name, folders made as needed, and left writable.

#include <QString>

class CProgressDlg;

namespace vm {

// The wait window shown while the recovery runs.
class RecoveryWaitWindow {
public:
    virtual ~RecoveryWaitWindow() = default;
    virtual void Open() = 0;
    // Before each entry is written, with its stored name.
    virtual void EntryStarting(const QString& storedName) = 0;
    virtual void Close() = 0;
};

// Whether the program folder holds nothing named "model" (in any case).
bool KeyDataMissing(const QString& programFolder);

// The recovery with its wait window. Entries with unsafe names are skipped;
// entries that cannot be written are skipped silently; nothing is reported,
// the last result stays in g_nLastZipResult.
void RecoverKeyDataInto(const QString& programFolder, RecoveryWaitWindow& wait);

// The wait window on the user-interface thread: dialog 236 with its progress
// bar and the edition's texts, painted at once and whenever its text changes,
// since no messages are processed while the recovery runs.
class ProgressDlgWaitWindow : public RecoveryWaitWindow {
public:
    ProgressDlgWaitWindow();
    ~ProgressDlgWaitWindow() override;
    void Open() override;
    void EntryStarting(const QString& storedName) override;
    void Close() override;

    static QString WaitText();
    // The handheld's text while an entry is written; empty on the desktop.
    static QString EntryText(const QString& storedName);

private:
    CProgressDlg* m_dialog = nullptr;
};

} // namespace vm

// The launchers' recovery: the wait window is the edition's.
void RecoverKeyData(const QString& programFolder);
