#include "framework/profile.h"

#include "platform/cnumber.h"
#include "platform/edition.h"

#include <QDir>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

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

} // namespace

Profile::Profile(const QString& iniPath) : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}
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

int Profile::GetInt(const QString& section, const QString& key, int defaultValue) const
{
    const QVariant v = m_settings->value(Resolve(section, key));
    if (!v.isValid())
        return defaultValue;
    return CAtoi(v.toString());
}

QString Profile::GetString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QVariant v = m_settings->value(Resolve(section, key));
    return v.isValid() ? v.toString() : defaultValue;
}

bool Profile::WriteInt(const QString& section, const QString& key, int value)
{
    m_settings->setValue(Resolve(section, key), QString::number(value));
    return true;
}

bool Profile::WriteString(const QString& section, const QString& key, const QString& value)
{
    m_settings->setValue(Resolve(section, key), value);
    return true;
}

bool Profile::Contains(const QString& section, const QString& key) const
{
    return m_settings->contains(Resolve(section, key));
}

QStringList Profile::Keys(const QString& section) const
{
    m_settings->beginGroup(Find(m_settings->childGroups(), section));
    const QStringList keys = m_settings->childKeys();
    m_settings->endGroup();
    return keys;
}

void Profile::Sync() { m_settings->sync(); }
QString Profile::FileName() const { return m_settings->fileName(); }

} // namespace vm
