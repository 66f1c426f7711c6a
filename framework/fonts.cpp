#include "framework/fonts.h"

#include <QStringList>
#include <mutex>

namespace vm {
namespace {

void AddSubstitutes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const QStringList fallbacks = {QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei"),
                                       QStringLiteral("Noto Sans CJK SC")};
        QFont::insertSubstitutions(QStringLiteral("Tahoma"), fallbacks);
        QFont::insertSubstitutions(QStringLiteral("MS Shell Dlg"), fallbacks);
    });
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
