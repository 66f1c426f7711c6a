/*
 * Builds the key drawing's fonts from the system's general font at a pixel height of at least 1,
 * any weight of 600 or more made bold and the rest normal, with a named family listed ahead of the
 * general one.
 */
#include "keymodel/keyfonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace vm {

namespace {

QFont::Weight ToQtWeight(int weight)
{
    return weight >= 600 ? QFont::Bold : QFont::Normal;
}

} // namespace

QFont DefaultGuiFont(int height, int weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(std::max(1, height));
    font.setWeight(ToQtWeight(weight));
    return font;
}

QFont KeyFont(const QString& family, int height, int weight)
{
    QFont font = DefaultGuiFont(height, weight);
    const QString general = font.family();
    font.setFamilies(QStringList{family, general});
    return font;
}

} // namespace vm
