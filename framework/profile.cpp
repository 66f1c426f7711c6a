#include "framework/profile.h"

#include "platform/cnumber.h"
#include "platform/edition.h"

#include "framework/messagetexts.h"
#include "framework/outsidefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace vm {
namespace {

QMutex g_appMutex;
std::unique_ptr<Profile> g_app;

QString DefaultPath()
{
    const QString title = IsHandheld() ? QStringLiteral("Pocket Velmor") : QStringLiteral("Velmor 5");
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.config");
    return dir + QStringLiteral("/Velmor/") + title + QStringLiteral(".ini");
}

QString Find(const QStringList& names, const QString& wanted)
{
    for (const QString& n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return n;
    return wanted;
}

bool IsGeneral(const QString& section) { return section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0; }

// Text of 16-bit units (a byte-order mark of UTF-16 first, or zero bytes
// between its letters), which the settings format would read as nonsense.
bool IsSixteenBitText(const QByteArray& bytes)
{
    return bytes.contains('\0') || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

// A file that is no profile at all: not a plain file, larger than a settings
// file holds, text of 16-bit units, or lines the settings format refuses.
// Such a file is set aside under a new name, so that nothing waits on it or
// reads it whole and the operator's bytes are kept, and the operator is told
// before the program writes a new one. A profile with bytes that are no
// UTF-8 (a path typed in another code page) is read as far as it goes: each
// such byte reads as a replacement character and every other setting stays.
QString SetAsideUnreadable(const QString& iniPath)
{
    QByteArray bytes;
    const FileRead read = ReadPlainFile(iniPath, kSettingsFileCap, bytes);
    if (read == FileRead::Missing)
        return iniPath;
    if (read == FileRead::Ok && !IsSixteenBitText(bytes)) {
        QSettings probe(iniPath, QSettings::IniFormat);
        if (probe.status() != QSettings::FormatError)
            return iniPath;
    }
    QString aside = iniPath + QStringLiteral(".unreadable");
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = iniPath + QStringLiteral(".unreadable%1").arg(n);
    if (std::rename(QFile::encodeName(iniPath).constData(), QFile::encodeName(aside).constData()) == 0) {
        TellRefusal(iniPath, msg::Text(msg::kProfileKeptAside).arg(iniPath, aside));
        return iniPath;
    }
    // It cannot be moved (a read-only folder): this run keeps its settings
    // in a file of its own and leaves the profile as it is.
    TellRefusal(iniPath, RefusalText(iniPath, read == FileRead::Ok ? FileRead::Failed : read, kSettingsFileCap));
    static QTemporaryDir g_fallback;
    return g_fallback.filePath(QFileInfo(iniPath).fileName());
}

} // namespace

Profile::Profile(const QString& iniPath)
    : m_settings(std::make_unique<QSettings>(SetAsideUnreadable(iniPath), QSettings::IniFormat))
{
}
Profile::~Profile() = default;

Profile& Profile::App()
{
    QMutexLocker lock(&g_appMutex);
    if (!g_app)
        g_app = std::make_unique<Profile>(DefaultPath());
    return *g_app;
}

void Profile::UseFile(const QString& iniPath)
{
    QMutexLocker lock(&g_appMutex);
    g_app = std::make_unique<Profile>(iniPath);
}

QString Profile::Resolve(const QString& section, const QString& key) const
{
    const QString group = Find(m_settings->childGroups(), section);
    m_settings->beginGroup(group);
    const QString k = Find(m_settings->childKeys(), key);
    m_settings->endGroup();
    return group + u'/' + k;
}

QString Profile::ReadPath(const QString& section, const QString& key) const
{
    if (!IsGeneral(section))
        return Resolve(section, key);
    const QString own = Find(m_settings->childKeys(), key);
    return m_settings->contains(own) ? own : Resolve(section, key);
}

QString Profile::WritePath(const QString& section, const QString& key)
{
    if (!IsGeneral(section))
        return Resolve(section, key);
    // Keys kept under the escaped name move to "[General]" first.
    const QString old = Find(m_settings->childGroups(), section);
    if (m_settings->childGroups().contains(old)) {
        m_settings->beginGroup(old);
        const QStringList keys = m_settings->childKeys();
        QList<QVariant> values;
        for (const QString& k : keys)
            values.append(m_settings->value(k));
        m_settings->endGroup();
        m_settings->remove(old);
        for (qsizetype i = 0; i < keys.size(); ++i)
            if (!m_settings->contains(Find(m_settings->childKeys(), keys[i])))
                m_settings->setValue(keys[i], values[i]);
    }
    return Find(m_settings->childKeys(), key);
}

int Profile::GetInt(const QString& section, const QString& key, int defaultValue) const
{
    const QVariant v = m_settings->value(ReadPath(section, key));
    if (!v.isValid())
        return defaultValue;
    return CAtoi(v.toString());
}

QString Profile::GetString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QVariant v = m_settings->value(ReadPath(section, key));
    return v.isValid() ? v.toString() : defaultValue;
}

bool Profile::WriteInt(const QString& section, const QString& key, int value)
{
    m_settings->setValue(WritePath(section, key), QString::number(value));
    return true;
}

bool Profile::WriteString(const QString& section, const QString& key, const QString& value)
{
    m_settings->setValue(WritePath(section, key), value);
    return true;
}

bool Profile::Contains(const QString& section, const QString& key) const
{
    return m_settings->contains(ReadPath(section, key));
}

QStringList Profile::Keys(const QString& section) const
{
    QStringList keys = IsGeneral(section) ? m_settings->childKeys() : QStringList();
    m_settings->beginGroup(Find(m_settings->childGroups(), section));
    for (const QString& k : m_settings->childKeys())
        if (!keys.contains(k, Qt::CaseInsensitive))
            keys.append(k);
    m_settings->endGroup();
    return keys;
}

void Profile::Sync() { m_settings->sync(); }
QString Profile::FileName() const { return m_settings->fileName(); }

} // namespace vm
