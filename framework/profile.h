#pragma once
// The program's settings profile: sections and keys compared without regard
// to case, the default given at each read site. An INI file on Linux, where
// the section "General" is written and read as "[General]", as an operator
// writes it; a profile that holds it as "[%General]" (the INI format's
// escape for that name) is still read, and moves over on the first write.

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
    // Where a key is read and written: for "General" the keys of the
    // "[General]" section, which the INI format holds outside any group.
    QString ReadPath(const QString& section, const QString& key) const;
    QString WritePath(const QString& section, const QString& key);
    std::unique_ptr<QSettings> m_settings;
};

} // namespace vm
