#pragma once
// The key-information lines shown under a key item of the key trees.

#include <QString>
#include <QStringList>

class CKey;

namespace vm {

// The labels of the lines, as the build's string table holds them (the
// defaults are the desktop build's).
struct KeyInfoTexts {
    QString type = QStringLiteral("钥匙型号");        // 162
    QString cuts = QStringLiteral("钥匙齿数");        // 163
    QString alignment = QStringLiteral("定位方式");   // 164
    QString depths = QStringLiteral("深度数");        // 165
    QString ignition = QStringLiteral("点火锁");      // 166
    QString door = QStringLiteral("门锁");            // 167
    QString trunk = QStringLiteral("后箱锁");         // 168
    QString shoulder = QStringLiteral("钥匙肩");      // 176
    QString tip = QStringLiteral("钥匙头尖部");       // 177
    // The key editor's names of the two turning directions.
    QString rotation = QStringLiteral("Rotation");
    QString clockwise = QStringLiteral("Clockwise");
    QString counterClockwise = QStringLiteral("Counter-Clockwise");
};

// In order: type, cuts, alignment, depths; the ignition, door and trunk code
// ranges whose two ends are both set; the turning direction when the key has
// one. None for the type value 10.
QStringList KeyInfoLines(const CKey& key, const KeyInfoTexts& texts = {});

} // namespace vm
