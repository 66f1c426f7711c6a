#pragma once
// Test helpers: archives made by Python's zipfile and Info-ZIP, folder
// listings, a fixed time zone.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace ziptest {

// Runs a program to completion; fails clearly when it is missing.
::testing::AssertionResult Run(const QString& program, const QStringList& arguments, const QString& workDir = {});

// Writes an archive with Python's zipfile: body sees `z` (a ZipFile open for
// writing on the archive), `zipfile`, `os`, `time` and `args` (the arguments
// given here).
::testing::AssertionResult MakePythonZip(const QString& archive, const QString& body,
                                         const QStringList& arguments = {});

bool WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// Every path below folder (hidden ones too), relative, sorted; folders end in "/".
QStringList Tree(const QString& folder);

// Bytes that do not compress, the same on every run.
QByteArray NoiseBytes(int size, unsigned seed);

// Local time fixed for the scope, so that DOS times convert predictably.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* tz);
    ~TimeZoneScope();
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    QByteArray m_old;
    bool m_had;
};

} // namespace ziptest
