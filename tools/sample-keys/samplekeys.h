#pragma once
// The sample key data the programs start on: the key profiles of the folder
// trees "model" (by car maker) and "blanks" (by blank maker), and the memo
// pictures of "imgs". Every profile is our own, with the geometry of its
// kind of key; the test programs cut every one of them.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CKey;

namespace vm::samples {

struct SampleKey {
    QString folder;  // below the program folder, "/"-separated
    QString name;
    std::unique_ptr<CKey> key;
    // Written as the handheld writes its files: dimple and tubular keys
    // are cut on the handheld only, which reads no later form of them.
    bool handheldForm = false;
};

// Every sample, made anew.
std::vector<SampleKey> SampleKeys();

// Writes every sample and its memo picture below the program folder. The
// files that could not be written are listed; nothing else is touched.
QStringList WriteSampleKeys(const QString& programFolder);

} // namespace vm::samples
