/*
 * Tests for the dimple and tubular key description pages, run on the EditorTest fixture so that
 * any prompt or sub-dialog goes to a script. The pages show lengths in hundredths of a millimetre
 * (0.29 mm shows as "29") and tubular angles in tenths of a degree. Edits stay in the page until
 * OnKillActive accepts them and OnOK stores them in the key. Drawings are painted onto black
 * images and checked for red pixels at computed places, and the handheld tests also check how the
 * page fits its smaller screen.
 */
#include "keyeditor/dimpledescription.h"
#include "keyeditor/keyeditflows.h"
#include "keyeditor/tubulardescription.h"
#include "keyeditor/valuefields.h"
#include "keymodel/keydimple.h"
#include "framework/propertysheet.h"
#include "tests/keyeditor/editorfixture.h"
#include "tests/support/paintedtexts.h"
#include "tests/support/screenfit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

using vm::test::EditorTest;

namespace {

using Dimple = CDimpleKeyDescription1;
using Tubular = CTubularKeyDescription;

class DimpleTest : public EditorTest {
protected:
    DimpleTest()
    {
        // owner holds the key; key is a view of it as CKeyDimple, and the first test asserts that
        // this cast is not null.
        owner = CKey::CreateKeyOfType(CKey::TypeDimple);
        key = dynamic_cast<CKeyDimple*>(owner.get());
    }
    // Two rows of ten dimples and depths, each dimple round, 0.29 mm apart.
    void TwoRows()
    {
        // Only two rows are counted, but all five rows and all twenty dimples are filled, so the
        // tests can see that slots beyond the counts are left alone. The values are computed in
        // whole hundredths and then divided, so 0.58 matches the typed "58": positions run 0.29,
        // 0.58 ... 2.9 for the tenth dimple, and depths run 0.10, 0.11, and so on.
        key->m_nRowCount = 2;
        for (size_t r = 0; r < 5; ++r) {
            key->m_dRowY[r] = (100 + 50 * static_cast<int>(r)) / 100.0;
            key->m_nDimpleCount[r] = 10;
            key->m_nRowDepthCount[r] = 10;
            for (size_t j = 0; j < 20; ++j) {
                key->m_dDimplePos[r][j] = (29 * static_cast<int>(j + 1)) / 100.0;
                key->m_dDimpleDiameter[r][j] = 1.5;
                key->m_dRowDepth[r][j] = (10 + static_cast<int>(j)) / 100.0;
                key->m_szRowLabels[r][j] = u'A';
            }
        }
    }
    std::unique_ptr<CDimpleKeyDescription1> Open()
    {
        auto page = std::make_unique<CDimpleKeyDescription1>(key);
        // The page is initialised so that its controls exist before a test reads or sets them.
        page->EnsureInitialized();
        return page;
    }
    void Ok(CDimpleKeyDescription1& page)
    {
        // The same order a sheet uses: validation must pass before OnOK stores the values.
        ASSERT_TRUE(page.OnKillActive());
        page.OnOK();
    }
    std::unique_ptr<CKey> owner;
    CKeyDimple* key = nullptr;
};

TEST_F(DimpleTest, AKeyWithoutRowsOpensWithOneRowAndStoresOne)
{
    ASSERT_NE(key, nullptr);
    key->m_nRowCount = 0;
    auto page = Open();
    // A stored count of 0 is shown as one row and is stored back as 1.
    EXPECT_EQ(page->itemAs<QComboBox>(Dimple::IDC_ROWS)->currentText(), "1");
    EXPECT_TRUE(page->IsItemShown(Dimple::IDC_ROW_1));
    EXPECT_FALSE(page->IsItemShown(Dimple::IDC_ROW_2));
    Ok(*page);
    EXPECT_EQ(key->m_nRowCount, 1);
}

TEST_F(DimpleTest, OpeningAndOkWithoutChangesStoresTheSameValues)
{
    TwoRows();
    auto page = Open();
    // 0.29 mm shows as "29" and a row Y of 1.00 as "100"; the eighth space field is shown because
    // the row has ten dimples.
    EXPECT_EQ(page->ItemText(vm::kSpaceFields[0]), "29");
    EXPECT_EQ(page->ItemText(Dimple::IDC_ROW_Y), "100");
    EXPECT_TRUE(page->IsItemShown(vm::kSpaceFields[7]));
    const auto positions = key->m_dDimplePos;
    const auto depths = key->m_dRowDepth;
    Ok(*page);
    EXPECT_EQ(key->m_dDimplePos, positions);
    EXPECT_EQ(key->m_dRowDepth, depths);
    EXPECT_DOUBLE_EQ(key->m_dRowY[1], 1.5);
    // Labels become "1", "2", ... by position, for the rows stored.
    EXPECT_EQ(key->m_szRowLabels[0][0], u'1');
    EXPECT_EQ(key->m_szRowLabels[1][7], u'8');
    EXPECT_EQ(key->m_szRowLabels[2][0], u'A');
}

TEST_F(DimpleTest, RowSwitchKeepsEachRowsEditsUntilOk)
{
    TwoRows();
    auto page = Open();
    page->SetItemText(vm::kSpaceFields[1], "77");   // row 1, dimple 2
    page->SetItemText(Dimple::IDC_SPACES, "3");
    EXPECT_TRUE(page->IsItemShown(vm::kSpaceFields[2]));
    EXPECT_FALSE(page->IsItemShown(vm::kSpaceFields[3]));
    // The radio button is checked before its command is sent, as a click would do, and the page
    // then switches to the row it finds checked.
    page->SetChecked(Dimple::IDC_ROW_2, 1);
    page->SendCommand(Dimple::IDC_ROW_2);
    EXPECT_EQ(page->m_nRow, 1);
    EXPECT_EQ(page->ItemText(Dimple::IDC_ROW_Y), "150");
    EXPECT_EQ(page->ItemText(vm::kSpaceFields[1]), "58");
    page->SetItemText(vm::kSpaceFields[0], "11");   // row 2, dimple 1
    // Edits in row 1 are held by the page, so the key still has 0.58 while row 2 is shown.
    EXPECT_DOUBLE_EQ(key->m_dDimplePos[0][1], 0.58); // nothing reaches the key yet
    page->SetChecked(Dimple::IDC_ROW_1, 1);
    page->SendCommand(Dimple::IDC_ROW_1);
    EXPECT_EQ(page->ItemText(vm::kSpaceFields[1]), "77");
    EXPECT_EQ(page->ItemText(Dimple::IDC_SPACES), "3");
    Ok(*page);
    EXPECT_EQ(key->m_nDimpleCount[0], 3);
    EXPECT_DOUBLE_EQ(key->m_dDimplePos[0][1], 0.77);
    EXPECT_DOUBLE_EQ(key->m_dDimplePos[1][0], 0.11);
    // Positions from the ninth on keep their values.
    EXPECT_DOUBLE_EQ(key->m_dDimplePos[1][9], 2.9);
}

TEST_F(DimpleTest, FewerRowsStoreOnlyTheFirstAndLeaveTheOthers)
{
    TwoRows();
    key->m_nRowCount = 3;
    auto page = Open();
    EXPECT_TRUE(page->IsItemShown(Dimple::IDC_ROW_3));
    auto* rows = page->itemAs<QComboBox>(Dimple::IDC_ROWS);
    // Index 0 of the combo box means one row; SendNotify makes the page react as it would to a
    // real selection change.
    rows->setCurrentIndex(0);
    page->SendNotify(Dimple::IDC_ROWS, vm::Notify::SelChange);
    EXPECT_FALSE(page->IsItemShown(Dimple::IDC_ROW_2));
    // A change made to row 3 while the page is open survives OK, which shows that rows beyond the
    // new count are not written.
    key->m_dRowY[2] = 9.0;
    Ok(*page);
    EXPECT_EQ(key->m_nRowCount, 1);
    EXPECT_DOUBLE_EQ(key->m_dRowY[2], 9.0);
}

TEST_F(DimpleTest, OneDiameterForEveryDimpleAndRoundDimplesHaveNoLength)
{
    TwoRows();
    key->m_dDimpleLength[0][0] = 2.0;
    key->m_dDimpleDiameter[1][3] = 3.3;
    auto page = Open();
    // A single non-zero length (2.0) is enough for the page to open with type index 1 and show
    // that length as "200".
    EXPECT_EQ(page->itemAs<QComboBox>(Dimple::IDC_DIMPLE_TYPE)->currentIndex(), 1);
    EXPECT_TRUE(page->IsItemShown(Dimple::IDC_LENGTH));
    EXPECT_EQ(page->ItemText(Dimple::IDC_LENGTH), "200");
    page->SetItemText(Dimple::IDC_DIAMETER, "175");
    Ok(*page);
    // The diameter typed once is stored for every dimple of every row, including the one that had
    // 3.3; the length 2.0 is spread to every dimple in the same way.
    EXPECT_DOUBLE_EQ(key->m_dDimpleDiameter[1][3], 1.75);
    EXPECT_DOUBLE_EQ(key->m_dDimpleLength[1][9], 2.0);

    auto round = Open();
    round->itemAs<QComboBox>(Dimple::IDC_DIMPLE_TYPE)->setCurrentIndex(0);
    round->SendNotify(Dimple::IDC_DIMPLE_TYPE, vm::Notify::SelChange);
    EXPECT_FALSE(round->IsItemShown(Dimple::IDC_LENGTH));
    Ok(*round);
    // Choosing type 0 (round) hides the length field and zeroes every stored length.
    EXPECT_DOUBLE_EQ(key->m_dDimpleLength[0][0], 0.0);
    EXPECT_DOUBLE_EQ(key->m_dDimpleLength[1][9], 0.0);
}

TEST_F(DimpleTest, EmptyingACountFieldAsksForAnInteger)
{
    TwoRows();
    auto page = Open();
    page->SetItemText(Dimple::IDC_DEPTHS, "");
    // The prompt appears as soon as the text is emptied; no OK is needed.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Enter an integer.");
}

TEST_F(DimpleTest, TheEditFlowRunsTheDimplePageAlone)
{
    TwoRows();
    // The fill checks every page the sheet shows, so any page other than template 299 fails the
    // test.
    script.push_back(vm::test::WalkSheet([](vm::PropertyPage& page, int) {
        EXPECT_EQ(page.TemplateId(), 299);
        page.SetItemText(Dimple::IDC_WIDTH, "845");
    }));
    EXPECT_EQ(vm::DescribeKey(*key, "t", nullptr), vm::IDOK);
    // 845 typed into the width field is stored as 8.45 mm.
    EXPECT_DOUBLE_EQ(key->m_dBladeWidth, 8.45);
}

class TubularTest : public EditorTest {
protected:
    TubularTest()
    {
        // Three pins and two depths. The angles are 0, 45, 90 ... in 45-degree steps, except the
        // second, which is set to 22.5; depths are 0.20 + 0.15 k, so the eighth is 1.25.
        key.m_nType = CKey::TypeTubular;
        key.m_dBladeWidth = 7.0;
        key.m_dThickness = 0.5;
        key.m_dCuttingDepth = 0.3;
        key.m_nCutCount = 3;
        key.m_nDepthCount = 2;
        key.m_dGrooveWidth = 1.0;
        key.m_nAlignment = 0;
        for (size_t k = 0; k < 8; ++k) {
            key.m_dPositionA[k] = 45.0 * static_cast<double>(k);
            key.m_dDepthA[k] = (20 + 15 * static_cast<int>(k)) / 100.0;
        }
        key.m_dPositionA[1] = 22.5;
    }
    QImage Draw(CTubularKeyDescription& page)
    {
        // The image is the page's size and starts black, so page coordinates can be used directly
        // and every red pixel was painted by the page.
        QImage image(page.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        page.PaintDrawings(painter);
        return image;
    }
    QPoint FaceCentre(CTubularKeyDescription& page)
    {
        // The centre of the face area, in page coordinates, taken from the area's geometry.
        const QRect face = page.item(Tubular::IDC_FACE_AREA)->geometry();
        return {face.left() + face.width() / 2, face.top() + face.height() / 2};
    }
    CKey key;
};

TEST_F(TubularTest, ShowsTenthsOfADegreeAndStoresEveryAngle)
{
    CTubularKeyDescription page(&key);
    page.EnsureInitialized();
    // 22.5 degrees shows as "225" and the 7.0 mm width as "700".
    EXPECT_EQ(page.ItemText(vm::kSpaceFields[1]), "225");
    EXPECT_EQ(page.ItemText(Tubular::IDC_DIAMETER), "700");
    EXPECT_TRUE(page.IsItemShown(vm::kSpaceFields[2]));
    EXPECT_FALSE(page.IsItemShown(vm::kSpaceFields[3]));
    EXPECT_FALSE(page.IsItemShown(vm::kDepthFields[1]) && page.IsItemShown(vm::kDepthFields[2]));
    // The eighth angle is stored even though only three pins are counted: "1234" becomes 123.4
    // degrees.
    page.SetItemText(vm::kSpaceFields[7], "1234");
    ASSERT_TRUE(page.OnKillActive());
    page.OnOK();
    EXPECT_DOUBLE_EQ(key.m_dPositionA[1], 22.5);
    EXPECT_DOUBLE_EQ(key.m_dPositionA[7], 123.4);
    EXPECT_DOUBLE_EQ(key.m_dDepthA[7], 1.25);
    // After OK the groove width is 4.0 and the alignment -1, whatever the values set in the
    // fixture.
    EXPECT_DOUBLE_EQ(key.m_dGrooveWidth, 4.0);
    EXPECT_EQ(key.m_nAlignment, -1);
    EXPECT_EQ(key.m_nCutCount, 3);
}

TEST_F(TubularTest, PinsLieOnTheCircleClockwiseFromTheNotch)
{
    key.m_nCutCount = 1;
    CTubularKeyDescription page(&key);
    page.EnsureInitialized();
    // The radius in pixels is the diameter field divided by 20: 700 / 20 = 35.
    const int r = 700 / 20;
    const QPoint c = FaceCentre(page);
    const QRgb red = qRgb(255, 0, 0);

    page.SetItemText(vm::kSpaceFields[0], "900");
    QImage image = Draw(page);
    // With screen y growing downward, 90 degrees puts the pin directly below the centre and 180
    // degrees directly to its left, so angles run clockwise on screen.
    EXPECT_EQ(image.pixel(c.x(), c.y() + r), red);
    EXPECT_NE(image.pixel(c.x() - r - 10, c.y()), red);

    page.SetItemText(vm::kSpaceFields[0], "1800");
    image = Draw(page);
    EXPECT_EQ(image.pixel(c.x() - r, c.y()), red);
    EXPECT_NE(image.pixel(c.x(), c.y() + r), red);
}

TEST_F(TubularTest, OnlyTheFirstPinsOfTheCountAreDrawnAndEmptyFieldsAreRefused)
{
    CTubularKeyDescription page(&key);
    page.EnsureInitialized();
    const int r = 700 / 20;
    const QPoint c = FaceCentre(page);
    // Pin 4 at 135 degrees is not drawn while three are counted.
    const QPoint pin4(c.x() + static_cast<int>(std::lround(std::cos(2.356) * r)),
                      c.y() + static_cast<int>(std::lround(std::sin(2.356) * r)));
    EXPECT_NE(Draw(page).pixel(pin4), qRgb(255, 0, 0));
    // Raising the count to 4 shows the fourth angle field and draws the pin that was hidden.
    page.SetItemText(Tubular::IDC_ANGLES, "4");
    EXPECT_TRUE(page.IsItemShown(vm::kSpaceFields[3]));
    EXPECT_EQ(Draw(page).pixel(pin4), qRgb(255, 0, 0));

    // An empty diameter field prompts for an integer, as an empty count field does.
    page.SetItemText(Tubular::IDC_DIAMETER, "");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Enter an integer.");
}

// On the handheld's small areas the drawings are scaled down whole: every
// pin of the face and every depth line shows inside its area.
TEST_F(TubularTest, TheHandheldShowsEveryPinAndDepthLine)
{
    vm::EditionScope handheld(vm::Edition::Handheld);
    // Eight pins, 45 degrees apart, and eight depths from 0.5 to 4.0 mm.
    key.m_dBladeWidth = 10.0;
    key.m_nCutCount = 8;
    key.m_nDepthCount = 8;
    for (size_t k = 0; k < 8; ++k) {
        key.m_dPositionA[k] = 45.0 * static_cast<double>(k);
        key.m_dDepthA[k] = 0.5 * static_cast<double>(k + 1);
    }
    CTubularKeyDescription page(&key);
    page.EnsureInitialized();
    const QImage image = Draw(page);
    const QRect face = page.item(Tubular::IDC_FACE_AREA)->geometry();
    const QRect depths = page.item(Tubular::IDC_DEPTH_AREA)->geometry();
    const auto red = [&](int x, int y) { return image.valid(x, y) && image.pixel(x, y) == qRgb(255, 0, 0); };

    // The drawing is made for 123 x 130 pixels, the circle 100 pixels across.
    const double s = std::min(face.width() / 123.0, face.height() / 130.0);
    ASSERT_LT(s, 1.0);
    // The drawing is centred in the area, and the circle's centre sits at (61, 65) within the
    // drawing, scaled by s.
    const QPointF c(face.left() + (face.width() - 123 * s) / 2 + 61 * s, face.top() + (face.height() - 130 * s) / 2 + 65 * s);
    for (int pin = 0; pin < 8; ++pin) {
        const double a = pin * 45.0 * 3.141592 / 180;
        const QPoint at = (c + QPointF(std::cos(a), std::sin(a)) * 50 * s).toPoint();
        bool found = false;
        // A 5 x 5 window around each expected point allows for rounding of the scaled positions.
        for (int dy = -2; dy <= 2 && !found; ++dy)
            for (int dx = -2; dx <= 2 && !found; ++dx)
                found = red(at.x() + dx, at.y() + dy);
        EXPECT_TRUE(found) << "pin " << pin + 1 << " near " << at.x() << "," << at.y();
    }
    // Nothing red outside the two areas.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (red(x, y)) {
                ASSERT_TRUE(face.contains(x, y) || depths.contains(x, y)) << x << "," << y;
            }
    // Eight depth lines: runs of rows holding red across the bar's middle.
    int lines = 0;
    bool inLine = false;
    // A column 7 pixels wide at the bar's middle is scanned top to bottom. Each change from a row
    // without red to a row with red counts one line, so a line several pixels thick still counts
    // once.
    const int mid = depths.left() + depths.width() / 2;
    for (int y = depths.top(); y <= depths.bottom(); ++y) {
        bool any = false;
        for (int x = mid - 3; x <= mid + 3; ++x)
            any = any || red(x, y);
        lines += any && !inLine;
        inLine = any;
    }
    EXPECT_EQ(lines, 8);
}

// The handheld's page at 240 x 320: the depth picture's numbers are large
// enough to read and stand apart, each clear of the lines, though the depths
// of a 7-pin key lie 0.4 mm apart and the picture is a fraction of the
// desktop's.
TEST_F(TubularTest, TheHandheldsDepthNumbersCanBeRead)
{
    vm::EditionScope handheld(vm::Edition::Handheld);
    key.m_dBladeWidth = 9.5;
    key.m_nCutCount = 7;
    key.m_nDepthCount = 8;
    for (size_t k = 0; k < 8; ++k)
        key.m_dDepthA[k] = 0.4 * static_cast<double>(k + 1);
    CTubularKeyDescription page(&key);
    vm::PropertySheet sheet(QStringLiteral("Edit CD8 Tubular"));
    sheet.AddPage(&page);
    sheet.show();
    // The sheet takes its size as it lays itself out.
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.width(), vm::HandheldScreenSize().width());
    const QRect depths = page.item(Tubular::IDC_DEPTH_AREA)->geometry();
    std::vector<vm::PaintedItem> painted;
    QStringList numbers;
    // Only painted items whose centre falls in the depth area are kept. Their texts must be the
    // labels "1:" to "8:", in that order, with the ink of each inside the area.
    for (const vm::PaintedItem& p : vm::test::PaintedBy(*page.Client()))
        if (depths.contains(p.rect.center().toPoint())) {
            painted.push_back(p);
            if (!p.text.isEmpty()) {
                numbers << p.text;
                EXPECT_TRUE(QRectF(depths).contains(p.ink)) << p.text.toStdString() << " out of its area";
            }
        }
    EXPECT_EQ(numbers, (QStringList{"1:", "2:", "3:", "4:", "5:", "6:", "7:", "8:"}));
    // TextFaults must return an empty list for the painted items of the depth area.
    EXPECT_EQ(vm::test::TextFaults(painted).join(u'\n').toStdString(), "");
    vm::test::SaveScreenshot(sheet, QStringLiteral("tubular-handheld"));
}

} // namespace
