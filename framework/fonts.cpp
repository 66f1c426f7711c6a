#include "framework/fonts.h"

#include "framework/languagesupport.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>
#include <mutex>

namespace vm {
namespace {

constexpr char kWineFonts[] = "/usr/share/wine/fonts/";

// Wine's Tahoma (Debian's fonts-wine) has the metrics of the face the
// templates' dialog units were laid out for. It lies outside the folders
// fontconfig lists, so the programs load it themselves; without it a wider
// face stands in and long captions run out of their controls.
void LoadTahoma()
{
    static bool tried = false;
    if (tried || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    tried = true;
    for (const char* file : {"tahoma.ttf", "tahomabd.ttf"})
        QFontDatabase::addApplicationFont(QLatin1String(kWineFonts) + QLatin1String(file));
}

// The faces that draw what the dialog face lacks. Chinese and Japanese
// share characters but not their shapes: a Japanese build asks for the
// Japanese faces before any Chinese one.
void AddSubstitutes()
{
    LoadTahoma();
    static std::mutex guard;
    const std::lock_guard lock(guard);
    static QString language = QStringLiteral("?");
    const QString own = BuildLanguage().toLower();
    if (own == language)
        return;
    language = own;
    QStringList fallbacks = {QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei"),
                             QStringLiteral("Noto Sans CJK SC")};
    if (own == u"jp")
        fallbacks = {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic"),
                     QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")};
    for (const QString& face : {QStringLiteral("Tahoma"), QStringLiteral("MS Shell Dlg")}) {
        QFont::removeSubstitutions(face);
        QFont::insertSubstitutions(face, fallbacks);
    }
}

} // namespace

QFont DialogFont(const char* face, int pointSize)
{
    AddSubstitutes();
    QFont font(QString::fromUtf8(face && *face ? face : "Tahoma"));
    font.setPointSize(pointSize > 0 ? pointSize : 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont GuiFont(int height, int weight)
{
    AddSubstitutes();
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    // Tahoma's character height is about 0.83 of its cell.
    font.setPixelSize(qMax(1, height >= 0 ? qRound(height * 0.83) : -height));
    font.setWeight(weight >= 700 ? QFont::Bold : QFont::Normal);
    return font;
}

} // namespace vm
