#pragma once
// The program's settings profile: sections and keys compared without regard
// to case, the default given at each read site. An INI file on Linux.

#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

namespace vm {

class Profile {
public:
    explicit Profile(const QString& iniPath);
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // The program's profile. Until UseFile is called it lives in the user's
    // configuration folder under the application title.
    static Profile& App();
    // Points the program's profile at a file (tests use a temporary folder).
    static void UseFile(const QString& iniPath);

    int GetInt(const QString& section, const QString& key, int defaultValue) const;
    QString GetString(const QString& section, const QString& key, const QString& defaultValue) const;
    bool WriteInt(const QString& section, const QString& key, int value);
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool Contains(const QString& section, const QString& key) const;
    // The keys of a section as stored.
    QStringList Keys(const QString& section) const;
    void Sync();
    QString FileName() const;

private:
    // The stored spelling of a section/key, or the given one when new.
    QString Resolve(const QString& section, const QString& key) const;
    std::unique_ptr<QSettings> m_settings;
};

} // namespace vm
