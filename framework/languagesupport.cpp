/*
 * Turns a build's language code, read from its own string table, into Qt's language name. From
 * that name it sets the default QLocale and installs Qt's own translation of its standard texts.
 */
#include "framework/languagesupport.h"

#include "framework/resource.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vm {
namespace {

constexpr int kOwnLanguage = 249;

} // namespace

QString BuildLanguage() { return LoadString(kOwnLanguage); }

QString QtLanguageName(const QString& code)
{
    static const struct {
        const char* code;
        const char* qt;
    } kNames[] = {{"es", "es"}, {"it", "it"}, {"pt", "pt_BR"}, {"kr", "ko"},
                  {"tr", "tr"}, {"cn", "zh_CN"}, {"jp", "ja"},  {"de", "de"}};
    // Matching ignores case, so "KR" and "kr" both give ko.
    const QString lower = code.toLower();
    for (const auto& n : kNames)
        if (lower == QLatin1String(n.code))
            return QString::fromLatin1(n.qt);
    return {};
}

QLocale BuildLocale(const QString& code)
{
    const QString name = QtLanguageName(code);
    // For example, "pt" gives QLocale("pt_BR"), while a code with no entry, such as "en", gives US
    // English.
    return name.isEmpty() ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale(name);
}

void SetBuildLocale(const QString& code) { QLocale::setDefault(BuildLocale(code)); }

QTranslator* InstallQtTranslation(const QString& code)
{
    const QString name = QtLanguageName(code);
    if (name.isEmpty() || !QCoreApplication::instance())
        return nullptr;
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Looks for qtbase_<name> in Qt's translations folder, for example qtbase_zh_CN for "cn". On
    // any failure the translator is deleted, so a null result means nothing was installed.
    if (!translator->load(QStringLiteral("qtbase_") + name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

} // namespace vm
