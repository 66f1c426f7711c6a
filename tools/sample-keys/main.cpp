// Writes the sample key data that the programs start on: the folder trees
// "model" (by car maker) and "blanks" (by blank maker) of key profiles, and
// the memo pictures in "imgs". Every key is our own, made here.
//   make_sample_keys <program folder>
#include "keymodel/key.h"
#include "keymodel/keydimple.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <functional>

namespace {

struct Sample {
    QString folder;  // below the program folder
    QString name;
    int type;
    std::function<void(CKey&)> tweak;
};

// A small drawing of a key blade, as a picture file's bytes.
QByteArray BladePicture(int seed)
{
    QImage image(96, 40, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.setBrush(QColor::fromHsv((seed * 47) % 360, 90, 220));
    p.drawEllipse(2, 4, 30, 30);
    QPolygon blade;
    blade << QPoint(32, 14) << QPoint(92, 14) << QPoint(94, 20) << QPoint(92, 26) << QPoint(32, 26);
    for (int i = 0; i < 6; ++i)
        blade.insert(2 + i, QPoint(38 + i * 9, 14 + (i * seed) % 4));
    p.drawPolygon(blade);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// The key's own picture is a packed bitmap: the picture file without its
// 14-byte file header.
QByteArray PackedBitmap(int seed)
{
    return BladePicture(seed).mid(14);
}

void Geometry(CKey& k, int cuts, int depths, int seed)
{
    k.m_nCutCount = cuts;
    k.m_nDepthCount = depths;
    k.m_dBladeWidth = 8.0 + (seed % 3) * 0.5;
    k.m_dThickness = 2.0;
    for (int i = 0; i < cuts; ++i) {
        k.m_dPositionA[i] = k.m_dPositionB[i] = 3.0 + i * 2.3;
        k.m_dWidthA[i] = k.m_dWidthB[i] = 1.0;
    }
    for (int d = 0; d < depths; ++d)
        k.m_dDepthA[d] = k.m_dDepthB[d] = 7.6 - d * 0.45;
    k.m_strRemark = QStringLiteral("Sample profile %1, made for trying the program.").arg(seed);
}

void Letters(CKey& k)
{
    for (int d = 0; d < k.m_nDepthCount; ++d)
        k.m_szDepthLabels[d] = static_cast<char16_t>(u'A' + d);
}

void Dimples(CKey& k)
{
    auto* d = dynamic_cast<CKeyDimple*>(&k);
    if (!d)
        return;
    d->m_nRowCount = 2;
    for (int r = 0; r < 2; ++r) {
        d->m_dRowY[r] = 2.0 + r * 3.0;
        d->m_nDimpleCount[r] = 6;
        d->m_nRowDepthCount[r] = 3;
        for (int i = 0; i < 6; ++i) {
            d->m_dDimplePos[r][i] = 4.0 + i * 3.2;
            d->m_dDimpleDiameter[r][i] = 2.0;
        }
        for (int i = 0; i < 3; ++i)
            d->m_dRowDepth[r][i] = 0.4 + i * 0.3;
    }
}

std::vector<Sample> Samples()
{
    const QString car = QStringLiteral("model/1.Automobile/");
    std::vector<Sample> s;
    auto add = [&](const QString& folder, const QString& name, int type, std::function<void(CKey&)> tweak = {}) {
        s.push_back({folder, name, type, std::move(tweak)});
    };
    // One maker per key type family, with the key types their cars take.
    add(car + "Arvena", "AV21", CKey::TypeBitDouble, [](CKey& k) {
        k.m_nIgnitionCodeFrom = 1; k.m_nIgnitionCodeTo = 2000;
        k.m_nDoorCodeFrom = 1; k.m_nDoorCodeTo = 2000;
        k.m_nRotation = 0;
    });
    add(car + "Arvena", "AV22", CKey::TypeBitSingle, [](CKey& k) { k.m_nAlignment = 1; });
    add(car + "Arvena", "AV30 Laser", CKey::TypeLaserInside, [](CKey& k) {
        k.m_hPicture = PackedBitmap(3);
        k.m_nTrunkCodeFrom = 100; k.m_nTrunkCodeTo = 900;
    });
    add(car + "Arvena/SILCA", "AV21SI", CKey::TypeBitDouble);
    add(car + "Borsk", "BK10", CKey::TypeLaserSingle, [](CKey& k) { Letters(k); });
    add(car + "Borsk", "BK11", CKey::TypeLaserOutside, [](CKey& k) {
        k.m_strNotice = QStringLiteral("Check the shoulder stop before cutting.");
    });
    add(car + "Borsk", "BK12", CKey::TypeLaserRoute, [](CKey& k) { k.m_nRotation = 1; });
    add(car + "Borsk/Ilco", "BK10IL", CKey::TypeLaserSingle);
    add(car + "Caldera", "CD6 Dimple", CKey::TypeDimple, [](CKey& k) { Dimples(k); });
    add(car + "Caldera", "CD7", CKey::TypeTibbe, [](CKey& k) { k.m_hPicture = PackedBitmap(7); });
    add(car + "Caldera", "CD8 Tubular", CKey::TypeTubular);
    add(car + "Caldera/jma/Old models", "CD1", CKey::TypeBitSingle);
    add(car + "Dovrin", "DV9", CKey::TypeLDV, [](CKey& k) {
        k.m_strPassword = QStringLiteral("1234");
        k.m_strNotice = QStringLiteral("Protected sample: the password is 1234.");
    });
    add(car + "Dovrin", "DV40", CKey::TypeBitDouble, [](CKey& k) {
        Letters(k);
        k.m_strMemoPicture = QStringLiteral("DV40");
        k.m_strPresetCode = QStringLiteral("A*B*C*D");
    });
    add(car + "Dovrin/KeyLine", "DV40KL", CKey::TypeBitDouble);
    add(car + "Dovrin/Ilco keys", "DV41", CKey::TypeBitDouble);
    add(QStringLiteral("model/2.Motorcycle/Elmstad"), "EL5", CKey::TypeBitSingle);
    add(QStringLiteral("model/3.Custom"), "My key", CKey::TypeBitDouble, [](CKey& k) { k.m_bSystemFile = 0; });

    // By blank maker, at the top and one level down.
    add(QStringLiteral("blanks/SILCA"), "AV21SI", CKey::TypeBitDouble);
    add(QStringLiteral("blanks/SILCA"), "HU66SI", CKey::TypeLaserInside);
    add(QStringLiteral("blanks/Ilco"), "BK10IL", CKey::TypeLaserSingle);
    add(QStringLiteral("blanks/jma"), "TOY-43", CKey::TypeBitDouble);
    add(QStringLiteral("blanks/KeyLine"), "DV40KL", CKey::TypeBitDouble, [](CKey& k) { Letters(k); });
    add(QStringLiteral("blanks/Transponder/SILCA"), "HU100SI", CKey::TypeLaserInside);
    add(QStringLiteral("blanks/Transponder/KeyLine"), "TB7KL", CKey::TypeTibbe);
    add(QStringLiteral("blanks/Other"), "hu43", CKey::TypeLaserOutside, [](CKey& k) {
        k.m_strPassword = QStringLiteral("0000");
    });
    add(QStringLiteral("blanks/Other"), "Hu92", CKey::TypeDimple, [](CKey& k) { Dimples(k); });
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_keys <program folder>\n");
        return 2;
    }
    const QDir program(QString::fromLocal8Bit(argv[1]));
    int seed = 0;
    int failed = 0;
    for (const Sample& sample : Samples()) {
        ++seed;
        std::unique_ptr<CKey> key = CKey::CreateKeyOfType(sample.type);
        Geometry(*key, sample.type == CKey::TypeTibbe ? 6 : 8, 4, seed);
        key->m_strName = sample.name;
        key->m_bSystemFile = 1;
        if (sample.tweak)
            sample.tweak(*key);
        const QString folder = program.filePath(sample.folder);
        const QString path = folder + u'/' + sample.name + QStringLiteral(".vif");
        if (!QDir().mkpath(folder) || !CKey::SaveToFile(path, key.get())) {
            std::fprintf(stderr, "make_sample_keys: cannot write %s\n", qPrintable(path));
            ++failed;
        }
        if (!key->m_strMemoPicture.isEmpty()) {
            QDir().mkpath(program.filePath(QStringLiteral("imgs")));
            QFile picture(program.filePath(QStringLiteral("imgs/") + key->m_strMemoPicture + QStringLiteral(".bmp")));
            const QByteArray bytes = BladePicture(seed);
            if (!picture.open(QIODevice::WriteOnly) || picture.write(bytes) != bytes.size())
                ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
