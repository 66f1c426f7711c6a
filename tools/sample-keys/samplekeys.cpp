#include "tools/sample-keys/samplekeys.h"

#include "keymodel/key.h"
#include "keymodel/keydimple.h"
#include "platform/edition.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <functional>
#include <initializer_list>
#include <optional>

namespace vm::samples {

namespace {

// A small drawing of a key blade, as a picture file's bytes.
QByteArray MemoPicture(int seed)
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
    return MemoPicture(seed).mid(14);
}

// The numbers of every family below are round values with the proportions
// that published depth-and-spacing charts give for that kind of key
// (blade width and thickness, where the first cut lies, the spacing, the
// depth step), chosen here. None is taken from another program's data
// files. They also keep the flank between two neighbouring cuts no steeper
// than about 40 degrees whatever the bitting, so that the default 2 mm
// cutter reaches the middle of every floor of every bitting.

// Cut i of a row `spacing` apart, counted from the cut nearest the
// shoulder: from the shoulder it lies `first` + i x spacing out; from the
// tip, where the key model takes the cuts from the shoulder's end, the
// positions run down to `first`.
std::vector<double> Row(int count, double first, double spacing, bool fromTip)
{
    std::vector<double> out;
    for (int i = 0; i < count; ++i)
        out.push_back(fromTip ? first + (count - 1 - i) * spacing : first + i * spacing);
    return out;
}

void SetRow(CKey& k, int side, const std::vector<double>& positions, double width)
{
    auto& pos = side == 'A' ? k.m_dPositionA : k.m_dPositionB;
    auto& widths = side == 'A' ? k.m_dWidthA : k.m_dWidthB;
    for (size_t i = 0; i < positions.size(); ++i) {
        pos[i] = positions[i];
        widths[i] = width;
    }
    k.m_nCutCount = static_cast<int>(positions.size());
}

void Depths(CKey& k, std::initializer_list<double> depths)
{
    int i = 0;
    for (double d : depths) {
        k.m_dDepthA[static_cast<size_t>(i)] = d;
        k.m_dDepthB[static_cast<size_t>(i)] = d;
        ++i;
    }
    k.m_nDepthCount = i;
}

void Letters(CKey& k)
{
    for (int d = 0; d < k.m_nDepthCount; ++d)
        k.m_szDepthLabels[static_cast<size_t>(d)] = static_cast<char16_t>(u'A' + d);
}

// Flat key cut on both edges, as older wafer-lock car keys are: an 8 mm
// blade 2 mm thick, eight cuts 2.4 mm apart from 5 mm behind the shoulder,
// floors 1 mm wide, four depths 0.4 mm apart (0.4 to 1.6 mm into each
// edge), 5.5 mm from the last cut to the tip. Depths hold the width left
// from the opposite edge.
void FlatDouble(CKey& k)
{
    k.m_nSideMode = 2;
    k.m_dBladeWidth = 8.0;
    k.m_dBladeWidth2 = 9.0;
    k.m_dThickness = 2.0;
    k.m_dCuttingDepth = 2.5;
    SetRow(k, 'A', Row(8, 5.0, 2.4, false), 1.0);
    SetRow(k, 'B', Row(8, 5.0, 2.4, false), 1.0);
    Depths(k, {7.6, 7.2, 6.8, 6.4});
    k.m_dTipDistance = 5.5;
}

// Flat key cut on one edge, as older pin-tumbler car and motorcycle keys
// are: a 7 mm blade 2 mm thick, six cuts 2.8 mm apart, floors 1 mm wide,
// four depths 0.5 mm apart (0.5 to 2 mm into the edge). From the shoulder
// the first cut lies 4.5 mm out and the tip 4.5 mm past the last; from the
// tip the cuts run from 17 mm down to 3 mm, the shoulder 4 mm beyond the
// first.
void FlatSingle(CKey& k, bool fromTip, int side)
{
    k.m_nAlignment = fromTip ? 1 : 0;
    k.m_nSideMode = side == 'A' ? 0 : 1;
    k.m_dBladeWidth = 7.0;
    k.m_dBladeWidth2 = 7.0;
    k.m_dThickness = 2.0;
    k.m_dCuttingDepth = 2.5;
    SetRow(k, side, fromTip ? Row(6, 3.0, 2.8, true) : Row(6, 4.5, 2.8, false), 1.0);
    Depths(k, {6.5, 6.0, 5.5, 5.0});
    k.m_dTipDistance = fromTip ? 4.0 : 4.5;
}

// Milled track down the middle of the face, bitted on both walls, as
// internal-cut ("laser") keys of many European cars are: a 6 mm blade 3 mm
// thick, the track milled 1 mm deep; eight cuts 2.2 mm apart with floors of
// 0.8 mm; each wall 1.0 to 1.9 mm from its edge in steps of 0.3, so the
// track is never narrower than 2.2 mm and the 2 mm cutter always fits.
void LaserInside(CKey& k, bool fromTip, int sideMode)
{
    k.m_nAlignment = fromTip ? 1 : 0;
    k.m_nSideMode = sideMode;
    k.m_dBladeWidth = 6.0;
    k.m_dBladeWidth2 = 6.0;
    k.m_dThickness = 3.0;
    k.m_dCuttingDepth = 1.0;
    const std::vector<double> row = Row(8, 3.0, 2.2, fromTip);
    SetRow(k, 'A', row, 0.8);
    SetRow(k, 'B', row, 0.8);
    Depths(k, {1.0, 1.3, 1.6, 1.9});
    k.m_dTipDistance = 3.0;
    k.m_dTipOpening = fromTip ? 1.0 : 1.5;
}

// Track along one edge with one bitted wall, as single-sided internal-cut
// keys are: a 6 mm blade 3 mm thick, the track milled 1 mm deep, six cuts
// 2.5 mm apart from the tip (15.5 down to 3 mm) with floors of 1 mm; the
// wall leaves 1.0 to 2.2 mm of the edge in steps of 0.4; a strip of 1 mm
// stays along the far edge, or none.
void LaserSingle(CKey& k, int side, double farStrip)
{
    k.m_nAlignment = 1;
    k.m_nSideMode = side == 'A' ? 0 : 1;
    k.m_dBladeWidth = 6.0;
    k.m_dBladeWidth2 = 6.0;
    k.m_dThickness = 3.0;
    k.m_dCuttingDepth = 1.0;
    k.m_dLaserSingleValue = farStrip;
    SetRow(k, side, Row(6, 3.0, 2.5, true), 1.0);
    Depths(k, {1.0, 1.4, 1.8, 2.2});
    k.m_dTipDistance = 3.0;
    k.m_dTipOpening = 1.0;
}

// Tracks milled in from both edges, as outside-track keys are: a 6 mm blade
// 3 mm thick, milled 1 mm deep; six cuts 2.4 mm apart with floors of 1 mm,
// cut 1.0 to 2.2 mm into each edge in steps of 0.4 (depths hold the width
// left from the opposite edge, as for flat keys).
void LaserOutside(CKey& k, bool fromTip)
{
    k.m_nAlignment = fromTip ? 1 : 0;
    k.m_nSideMode = 3;
    k.m_dBladeWidth = 6.0;
    k.m_dBladeWidth2 = 6.0;
    k.m_dThickness = 3.0;
    k.m_dCuttingDepth = 1.0;
    const std::vector<double> row = Row(6, 4.0, 2.4, fromTip);
    SetRow(k, 'A', row, 1.0);
    SetRow(k, 'B', row, 1.0);
    Depths(k, {5.0, 4.6, 4.2, 3.8});
    k.m_dTipDistance = 3.0;
    if (fromTip)
        k.m_dStopperDepth = 1.0;
}

// One groove of constant width (3.2 mm) whose wall carries the bitting, as
// single-track internal-cut keys are: an 8 mm blade 3 mm thick, milled
// 1 mm deep, six cuts 2.5 mm apart from the tip (15.5 down to 3 mm) with
// floors of 1 mm, the wall 1.5 to 2.7 mm from the edge in steps of 0.4.
void LaserRoute(CKey& k, int side)
{
    k.m_nAlignment = 1;
    k.m_nSideMode = side == 'A' ? 0 : 1;
    k.m_dBladeWidth = 8.0;
    k.m_dBladeWidth2 = 8.0;
    k.m_dThickness = 3.0;
    k.m_dCuttingDepth = 1.0;
    k.m_dGrooveWidth = 3.2;
    k.m_dTipOpening = 1.0;
    SetRow(k, side, Row(6, 3.0, 2.5, true), 1.0);
    Depths(k, {1.5, 1.9, 2.3, 2.7});
    k.m_dThickness2 = 0.5;
    k.m_dThickness3 = 0.5;
}

// Conical dimples in two staggered rows on one face, as dimple keys are: a
// 9 mm blade 2.5 mm thick, rows 2.5 and 6.5 mm from the edge, dimples
// 2.4 mm across and 3 mm apart, bottoms 0.4 to 1.3 mm below the face in
// steps of 0.3. The bitting is stored with the key.
void Dimples(CKey& k, bool fromTip, const char* code)
{
    auto& d = static_cast<CKeyDimple&>(k);
    d.m_nAlignment = fromTip ? 1 : 0;
    d.m_dBladeWidth = 9.0;
    d.m_dThickness = 2.5;
    d.m_dTipDistance = 3.0;
    d.m_nRowCount = 2;
    for (int r = 0; r < 2; ++r) {
        const auto row = static_cast<size_t>(r);
        d.m_dRowY[row] = r == 0 ? 2.5 : 6.5;
        d.m_nDimpleCount[row] = 5;
        d.m_nRowDepthCount[row] = 4;
        for (int j = 0; j < 5; ++j) {
            const auto at = static_cast<size_t>(j);
            d.m_dDimplePos[row][at] = 4.0 + r * 1.5 + j * 3.0;
            d.m_dDimpleDiameter[row][at] = 2.4;
        }
        for (int i = 0; i < 4; ++i)
            d.m_dRowDepth[row][static_cast<size_t>(i)] = 2.1 - 0.3 * i;
    }
    d.SetCode(QString::fromLatin1(code));
}

// Notches across a round blade, each at the angle of its depth, as Tibbe
// keys are: a 6 mm blade, cuts 2 mm wide 2.6 mm apart from the tip, six
// levels 15 degrees apart (a depth value is the angle in hundreds of
// degrees, as the Tibbe cut dialog reads it); level 1 is the uncut face.
void Tibbe(CKey& k, int cuts)
{
    k.m_nAlignment = 1;
    k.m_nSideMode = 2;
    k.m_dBladeWidth = 6.0;
    k.m_dThickness = 6.0;
    SetRow(k, 'A', Row(cuts, 3.0, 2.6, true), 2.0);
    Depths(k, {0.0, 0.15, 0.30, 0.45, 0.60, 0.75});
    k.m_dTipDistance = 3.0;
}

// Pins round the end of a tube, as 7-pin tubular keys are: 9.5 mm across,
// a wall of 0.9 mm cut through to the pin circle, seven pins 45 degrees
// apart (the eighth place is the key's nub), notches 2 mm wide, eight
// depths 0.4 mm apart.
void Tubular(CKey& k)
{
    k.m_dBladeWidth = 9.5;
    k.m_dThickness = 0.9;
    k.m_dCuttingDepth = 0.9;
    k.m_dGrooveWidth = 2.0;
    k.m_nCutCount = 7;
    for (int i = 0; i < 7; ++i) {
        k.m_dPositionA[static_cast<size_t>(i)] = 45.0 * i;
        k.m_dWidthA[static_cast<size_t>(i)] = 2.0;
    }
    k.m_nDepthCount = 8;
    for (int i = 0; i < 8; ++i)
        k.m_dDepthA[static_cast<size_t>(i)] = 0.4 * (i + 1);
}

// Cuts milled in from the top in two steps, as LDV keys are: a key 8 mm
// across the cutter's way, six cuts 2.4 mm wide 3 mm apart from the tip,
// five depths whose bottoms lie 2.0 down to 0.8 mm from the centre line.
void Ldv(CKey& k)
{
    k.m_nAlignment = 1;
    k.m_nSideMode = 2;
    k.m_dBladeWidth = 8.0;
    k.m_dThickness = 4.4;
    SetRow(k, 'A', Row(6, 3.0, 3.0, true), 2.4);
    Depths(k, {2.0, 1.7, 1.4, 1.1, 0.8});
    k.m_dTipDistance = 3.0;
}

struct Sample {
    QString folder;
    QString name;
    int type;
    std::function<void(CKey&)> make;
};

std::vector<Sample> Catalogue()
{
    const QString car = QStringLiteral("model/1.Automobile/");
    std::vector<Sample> s;
    auto add = [&](const QString& folder, const QString& name, int type, std::function<void(CKey&)> make) {
        s.push_back({folder, name, type, std::move(make)});
    };
    // One car maker per family of key types, with the blanks of the blank
    // makers beneath.
    add(car + "Arvena", "AV21", CKey::TypeBitDouble, [](CKey& k) {
        FlatDouble(k);
        k.m_nIgnitionCodeFrom = 1;
        k.m_nIgnitionCodeTo = 2000;
        k.m_nDoorCodeFrom = 1;
        k.m_nDoorCodeTo = 2000;
        k.m_nRotation = 0;
    });
    add(car + "Arvena", "AV22", CKey::TypeBitSingle, [](CKey& k) { FlatSingle(k, true, 'A'); });
    add(car + "Arvena", "AV30 Laser", CKey::TypeLaserInside, [](CKey& k) {
        LaserInside(k, false, 2);
        k.m_nTrunkCodeFrom = 100;
        k.m_nTrunkCodeTo = 900;
    });
    add(car + "Arvena/SILCA", "AV21SI", CKey::TypeBitDouble, FlatDouble);
    add(car + "Borsk", "BK10", CKey::TypeLaserSingle, [](CKey& k) {
        LaserSingle(k, 'A', 0.0);
        Letters(k);
    });
    add(car + "Borsk", "BK11", CKey::TypeLaserOutside, [](CKey& k) {
        LaserOutside(k, false);
        k.m_strNotice = QStringLiteral("Check the shoulder stop before cutting.");
    });
    add(car + "Borsk", "BK12", CKey::TypeLaserRoute, [](CKey& k) {
        LaserRoute(k, 'A');
        k.m_nRotation = 1;
    });
    add(car + "Borsk", "BK13", CKey::TypeLaserRoute, [](CKey& k) { LaserRoute(k, 'B'); });
    add(car + "Borsk/Ilco", "BK10IL", CKey::TypeLaserSingle, [](CKey& k) { LaserSingle(k, 'B', 1.0); });
    add(car + "Caldera", "CD6 Dimple", CKey::TypeDimple, [](CKey& k) { Dimples(k, false, "13241-42314"); });
    add(car + "Caldera", "CD7", CKey::TypeTibbe, [](CKey& k) {
        Tibbe(k, 6);
        k.m_hPicture = PackedBitmap(7);
    });
    add(car + "Caldera", "CD8 Tubular", CKey::TypeTubular, Tubular);
    add(car + "Caldera/jma/Old models", "CD1", CKey::TypeBitSingle, [](CKey& k) { FlatSingle(k, false, 'A'); });
    add(car + "Dovrin", "DV9", CKey::TypeLDV, [](CKey& k) {
        Ldv(k);
        k.m_strPassword = QStringLiteral("1234");
        k.m_strNotice = QStringLiteral("Protected sample: the password is 1234.");
    });
    add(car + "Dovrin", "DV40", CKey::TypeBitDouble, [](CKey& k) {
        FlatDouble(k);
        Letters(k);
        k.m_strMemoPicture = QStringLiteral("DV40");
        k.m_strPresetCode = QStringLiteral("A*B*C*D");
    });
    add(car + "Dovrin/KeyLine", "DV40KL", CKey::TypeBitDouble, FlatDouble);
    add(car + "Dovrin/Ilco keys", "DV41", CKey::TypeBitDouble, FlatDouble);
    add(QStringLiteral("model/2.Motorcycle/Elmstad"), "EL5", CKey::TypeBitSingle,
        [](CKey& k) { FlatSingle(k, false, 'B'); });
    add(QStringLiteral("model/3.Custom"), "My key", CKey::TypeBitDouble, [](CKey& k) {
        FlatDouble(k);
        k.m_bSystemFile = 0;
    });

    // By blank maker, at the top and one level down.
    add(QStringLiteral("blanks/SILCA"), "AV21SI", CKey::TypeBitDouble, FlatDouble);
    add(QStringLiteral("blanks/SILCA"), "HU66SI", CKey::TypeLaserInside, [](CKey& k) { LaserInside(k, true, 2); });
    add(QStringLiteral("blanks/Ilco"), "BK10IL", CKey::TypeLaserSingle, [](CKey& k) { LaserSingle(k, 'B', 1.0); });
    add(QStringLiteral("blanks/jma"), "TOY-43", CKey::TypeBitDouble, FlatDouble);
    add(QStringLiteral("blanks/KeyLine"), "DV40KL", CKey::TypeBitDouble, [](CKey& k) {
        FlatDouble(k);
        Letters(k);
    });
    add(QStringLiteral("blanks/Transponder/SILCA"), "HU100SI", CKey::TypeLaserInside,
        [](CKey& k) { LaserInside(k, true, 3); });
    add(QStringLiteral("blanks/Transponder/KeyLine"), "TB7KL", CKey::TypeTibbe, [](CKey& k) { Tibbe(k, 5); });
    add(QStringLiteral("blanks/Other"), "hu43", CKey::TypeLaserOutside, [](CKey& k) {
        LaserOutside(k, true);
        k.m_strPassword = QStringLiteral("0000");
    });
    add(QStringLiteral("blanks/Other"), "Hu92", CKey::TypeDimple, [](CKey& k) { Dimples(k, true, "21432-34121"); });
    return s;
}

} // namespace

std::vector<SampleKey> SampleKeys()
{
    std::vector<SampleKey> out;
    int seed = 0;
    for (const Sample& sample : Catalogue()) {
        ++seed;
        std::unique_ptr<CKey> key = CKey::CreateKeyOfType(sample.type);
        key->m_strName = sample.name;
        key->m_bSystemFile = 1;
        key->m_strRemark = QStringLiteral("Sample profile %1, made for trying the program.").arg(seed);
        sample.make(*key);
        const bool handheld = sample.type == CKey::TypeDimple || sample.type == CKey::TypeTubular;
        out.push_back({sample.folder, sample.name, std::move(key), handheld});
    }
    return out;
}

QStringList WriteSampleKeys(const QString& programFolder)
{
    const QDir program(programFolder);
    QStringList failed;
    for (SampleKey& sample : SampleKeys()) {
        const QString folder = program.filePath(sample.folder);
        const QString path = folder + u'/' + sample.name + QStringLiteral(".vif");
        bool written = false;
        if (QDir().mkpath(folder)) {
            std::optional<EditionScope> handheld;
            if (sample.handheldForm)
                handheld.emplace(Edition::Handheld);
            written = CKey::SaveToFile(path, sample.key.get()) != nullptr;
        }
        if (!written)
            failed << path;
        if (!sample.key->m_strMemoPicture.isEmpty()) {
            const QString pictures = program.filePath(QStringLiteral("imgs"));
            QFile picture(pictures + u'/' + sample.key->m_strMemoPicture + QStringLiteral(".bmp"));
            const QByteArray bytes = MemoPicture(static_cast<int>(sample.name.size()));
            if (!QDir().mkpath(pictures) || !picture.open(QIODevice::WriteOnly) || picture.write(bytes) != bytes.size() ||
                !picture.flush())
                failed << picture.fileName();
        }
    }
    return failed;
}

} // namespace vm::samples
