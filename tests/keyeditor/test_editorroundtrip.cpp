// The key editor stores what the operator typed and shows what it stored:
// every step typed into as the operator does, for every type the steps
// describe, saved, read back from the file's own bytes and by the program,
// and shown again by the editor. A tubular key's thin wall keeps its
// thickness through the same road.
#include "framework/profile.h"
#include "framework/propertysheet.h"
#include "keydb/keydatabase.h"
#include "keyeditor/keydescriptionpage1.h"
#include "keyeditor/keydescriptionpage2.h"
#include "keyeditor/keydescriptionpage3.h"
#include "keyeditor/keydescriptionpage4.h"
#include "keyeditor/keydescriptionpage5.h"
#include "keyeditor/keydescriptionsavedlg.h"
#include "keyeditor/keyeditflows.h"
#include "keyeditor/tubulardescription.h"
#include "keymodel/key.h"
#include "machine/jobs/cutdatacommand.h"
#include "tests/keydb/keydbfixtures.h"
#include "tests/keyeditor/editorfixture.h"
#include "widgets/maskededit.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <QtEndian>

#include <array>
#include <cstring>
#include <vector>

using vm::KeyDatabase;
using vm::test::FileBytes;
using vm::test::TypeInto;
using vm::test::Answer;

namespace {

using Page1 = CKeyDescriptionPage1;
using Page2 = CKeyDescriptionPage2;
using Page3 = CKeyDescriptionPage3;
using Page4 = CKeyDescriptionPage4;
using Page5 = CKeyDescriptionPage5;

// The key file as its format lays it out, read here item by item: a check
// on the program's reader and writer that shares nothing with them.
struct FileRecord {
    int version = 0, type = 0;
    QString name, remark, notice, password;
    int sideMode = 0, alignment = 0, arrayLength = 0, cutCount = 0;
    std::vector<double> positionA, positionB;
    int depthCount = 0;
    std::vector<double> depthA, depthB;
    std::array<int, 8> codes{};  // door, ignition, trunk, fourth: from and to
    double bladeWidth = 0, thickness = 0, tipOpening = 0;
    int reserved3 = 0;
    double laserSingle = 0, bladeWidth2 = 0;
    int extraShapeCount = 0;
    std::array<double, 12> extraShape{};
    QString fixedMask;
    double cuttingDepth = 0, grooveWidth = 0;
    int reserved2 = 0, reserved1 = 0, reserved4 = 0, dimensionRows = 0;
    std::array<double, 32> dimensions{};
    QString preset;
    std::vector<double> widthA, widthB;
    QString codeList, memoPicture;
    double tipDistance = 0;
    QString labels;  // 20 characters, zeros included
    double stopperDepth = 0;
    int extraCut = 0;
    double extraCutDepth = 0, extraCutLength = 0, thickness2 = 0, thickness3 = 0;
    int systemFile = 0, stopperChoice = 0, clampChoice = 0;
    double valet = 0;
    int rotation = 0;
    QByteArray picture;
    bool whole = false;  // every byte read, none missing
};

class RecordReader {
public:
    explicit RecordReader(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    FileRecord Read()
    {
        FileRecord r;
        r.version = Int();
        r.type = Int();
        r.name = Text();
        r.remark = Text();
        r.notice = Text();
        r.password = Text();
        r.sideMode = Int();
        r.alignment = Int();
        r.arrayLength = Int();
        r.cutCount = Int();
        r.positionA = Doubles(r.arrayLength);
        r.positionB = Doubles(r.arrayLength);
        r.depthCount = Int();
        r.depthA = Doubles(r.arrayLength);
        r.depthB = Doubles(r.arrayLength);
        for (int& code : r.codes)
            code = Int();
        r.bladeWidth = Double();
        r.thickness = Double();
        r.tipOpening = Double();
        r.reserved3 = Int();
        r.laserSingle = Double();
        r.bladeWidth2 = Double();
        r.extraShapeCount = Int();
        for (double& v : r.extraShape)
            v = Double();
        r.fixedMask = Text();
        r.cuttingDepth = Double();
        r.grooveWidth = Double();
        r.reserved2 = Int();
        r.reserved1 = Int();
        r.reserved4 = Int();
        r.dimensionRows = Int();
        for (double& v : r.dimensions)
            v = Double();
        r.preset = Text();
        r.widthA = Doubles(r.arrayLength);
        r.widthB = Doubles(r.arrayLength);
        r.codeList = Text();
        r.memoPicture = Text();
        r.tipDistance = Double();
        for (int i = 0; i < 20; ++i)
            r.labels += QChar(char16_t(Unsigned(2)));
        r.stopperDepth = Double();
        r.extraCut = Int();
        r.extraCutDepth = Double();
        r.extraCutLength = Double();
        r.thickness2 = Double();
        r.thickness3 = Double();
        r.systemFile = Int();
        r.stopperChoice = Int();
        r.clampChoice = Int();
        r.valet = Double();
        r.rotation = Int();
        const int pictureBytes = Int();
        if (pictureBytes > 0 && m_at + pictureBytes <= m_bytes.size()) {
            r.picture = m_bytes.mid(m_at, pictureBytes);
            m_at += pictureBytes;
        }
        r.whole = m_ok && m_at == m_bytes.size();
        return r;
    }

private:
    // Little-endian, n bytes.
    quint64 Unsigned(int n)
    {
        if (m_at + n > m_bytes.size()) {
            m_ok = false;
            return 0;
        }
        quint64 v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = v << 8 | quint8(m_bytes[m_at + i]);
        m_at += n;
        return v;
    }
    int Int() { return int(qint32(quint32(Unsigned(4)))); }
    double Double()
    {
        const quint64 bits = Unsigned(8);
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    std::vector<double> Doubles(int n)
    {
        std::vector<double> out;
        for (int i = 0; i < n && m_ok; ++i)
            out.push_back(Double());
        return out;
    }
    // The tag 0xFF, 0xFFFE, then the length (one byte below 255, else 0xFF
    // and 16 bits below 0xFFFF, else 0xFFFF and 32 bits) and UTF-16 units.
    QString Text()
    {
        if (Unsigned(1) != 0xFF || Unsigned(2) != 0xFFFE) {
            m_ok = false;
            return {};
        }
        quint64 length = Unsigned(1);
        if (length == 0xFF) {
            length = Unsigned(2);
            if (length == 0xFFFF)
                length = Unsigned(4);
        }
        QString text;
        for (quint64 i = 0; i < length && m_ok; ++i)
            text += QChar(char16_t(Unsigned(2)));
        return text;
    }

    QByteArray m_bytes;
    qsizetype m_at = 0;
    bool m_ok = true;
};

// Types from the first input place of a masked field, overwriting.
void TypeFromStart(vm::Dialog& page, int id, const QString& text)
{
    auto* edit = page.itemAs<COXMaskedEdit>(id);
    // Fails the current test with the failing id in the message when the page has no masked edit
    // under that id; `ASSERT_NE` returns from this helper only, so the caller keeps running.
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    // Home puts the cursor on the first input place, so the typed characters replace the mask from
    // its start. For example, typing "4" into the shown fixed depths "_2___" is expected to give
    // "42___".
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClicks(edit, text);
}

void ClickRow(QTreeWidget* list, int row)
{
    ASSERT_NE(list, nullptr);
    ASSERT_LT(row, list->topLevelItemCount());
    // Mouse events for a tree widget go to its viewport, so the click lands at the centre of the
    // row's on-screen rectangle there; the row must already be laid out and visible for this to
    // select it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(row)).center());
}

QStringList ListColumn(const QTreeWidget* list, int column)
{
    QStringList values;
    // A null list gives an empty result rather than a crash, so a comparison against it simply
    // fails.
    for (int i = 0; list && i < list->topLevelItemCount(); ++i)
        values << list->topLevelItem(i)->text(column);
    return values;
}

// The key types the five steps describe.
struct TypeCase {
    // Indexes the radio buttons of the first step, so it must stay within the ten buttons listed
    // there.
    int type;
    // Decides which position lists the second step shows: see ListAShown and ListBShown.
    int sideMode;
    int alignment;  // 0 shoulder, 1 tip
};

// The two bit types are the flat keys: they get no cutting depth or tip opening on the fourth
// step.
bool Flat(int type) { return type == CKey::TypeBitDouble || type == CKey::TypeBitSingle; }
bool Tibbe(int type) { return type == CKey::TypeTibbe; }
// Side mode 1 hides list A, and only modes 1 and 3 show list B. So mode 2 shows list A alone, yet
// the file's B arrays are still expected to hold what was typed (see `b` below).
bool ListAShown(int sideMode) { return sideMode != 1; }
bool ListBShown(int sideMode) { return sideMode == 1 || sideMode == 3; }

// What the file holds before the edit: four cuts, three depths.
constexpr std::array<int, 4> kShoulderPositions = {300, 500, 700, 900};
// Measured from the tip, so the positions fall as the cut number rises.
constexpr std::array<int, 4> kTipPositions = {1200, 1000, 800, 600};

// What is typed; the file then holds it in millimetres.
struct Typed {
    // One more cut than the file starts with, so a fifth row appears and gets a position typed
    // into it.
    static constexpr int cuts = 5;
    // Positions are typed in hundredths of a millimetre: "250" becomes 2.5 in the file and "1250"
    // becomes 12.5.
    static QString FirstPosition(int alignment) { return alignment == 0 ? "250" : "1250"; }
    static QString FifthPosition(int alignment) { return alignment == 0 ? "1100" : "400"; }
};

// Turns the hundredths the editor shows into the millimetres the file holds. For example, {90, 56}
// gives {0.9, 0.56}.
std::vector<double> Millimetres(std::vector<int> hundredths)
{
    std::vector<double> out;
    for (int v : hundredths)
        out.push_back(v / 100.0);
    return out;
}

class EditorRoundTrip : public vm::test::EditorTest {
protected:
    void SetUp() override
    {
        // Points the profile at the fixture's file before the database is built from the program
        // folder and that profile.
        vm::Profile::UseFile(f.ProfilePath());
        db = std::make_unique<KeyDatabase>(f.Program(), profile);
    }
    // One key file per type under the model folder: type 3 gives "Arvena/T3.vif".
    QString Path(int type) const { return f.Model() + QStringLiteral("Arvena/T%1.vif").arg(type); }

    // The key before the edit.
    bool WriteStart(const TypeCase& c)
    {
        // Fills all 20 slots so that no earlier value is left in the arrays past the fourth cut.
        // Widths start at 1.0 mm, which the editor shows as 100. Depths are 1.00, 1.30 and 1.60
        // for slots 0 to 2, so i = 2 gives (100 + 60) / 100 = 1.6.
        return f.Key(Path(c.type), c.type, [&](CKey& k) {
            k.m_bSystemFile = 0;
            k.m_nSideMode = c.sideMode;
            k.m_nAlignment = c.alignment;
            k.m_nCutCount = 4;
            const auto& positions = c.alignment == 0 ? kShoulderPositions : kTipPositions;
            for (size_t i = 0; i < 20; ++i) {
                k.m_dPositionA[i] = k.m_dPositionB[i] = i < 4 ? positions[i] / 100.0 : 0.0;
                k.m_dWidthA[i] = k.m_dWidthB[i] = 1.0;
                k.m_dDepthA[i] = k.m_dDepthB[i] = i < 3 ? (100 + 30 * int(i)) / 100.0 : 0.0;
            }
            k.m_nDepthCount = 3;
            k.m_dBladeWidth = 8.0;
            k.m_dBladeWidth2 = 8.0;
            k.m_dThickness = 2.0;
            k.m_dTipDistance = 3.0;
            k.m_dCuttingDepth = 1.1;
            k.m_dTipOpening = 0.2;
            // Four places in the key, but the fixed-depth field shows five: "_2__" appears as
            // "_2___", with "-_____" added when both sides are cut.
            k.m_strFixedDepthMask = "_2__";
            k.m_strPresetCode = "3*21";
            k.m_dValetDepth = 2.0;
        });
    }

    // Declared before `profile`, whose initializer calls f.ProfilePath(); members are built in
    // declaration order, so moving this below `profile` would use it before it exists.
    vm::test::KeyFolders f;
    vm::Profile profile{f.ProfilePath()};
    std::unique_ptr<KeyDatabase> db;
};

// Walks the shown sheet page by page, letting `fill` type into each.
vm::test::Step Walk(std::function<void(vm::PropertySheet&, vm::PropertyPage&, int)> fill, bool finish)
{
    // The step first checks that the dialog is a property sheet; any other dialog counts as a
    // failure and returns IDCANCEL. The sheet must be shown and initialized before its active page
    // and index mean anything.
    return [fill, finish](QDialog& d) {
        auto* sheet = dynamic_cast<vm::PropertySheet*>(&d);
        EXPECT_NE(sheet, nullptr);
        if (!sheet)
            return int(vm::IDCANCEL);
        sheet->show();
        sheet->EnsureInitialized();
        for (;;) {
            const int index = sheet->ActiveIndex();
            fill(*sheet, *sheet->ActivePage(), index);
            // On the last step there is no Next to press, so the loop ends there and the step
            // presses Finish or Cancel below.
            if (index == sheet->PageCount() - 1)
                break;
            sheet->PressButton(vm::PSBTN_NEXT);
            // If the page refuses Next, for example because a typed value fails its check, the
            // index stays put. Stopping here keeps a loop that would never end from hanging the
            // test.
            if (sheet->ActiveIndex() == index) {
                ADD_FAILURE() << "step " << index + 1 << " was not left";
                break;
            }
        }
        // Resets the result so that the value returned comes only from the button pressed next.
        // Finish is expected to make EditKey report success, and Cancel to make it report failure.
        sheet->setResult(0);
        sheet->PressButton(finish ? vm::PSBTN_FINISH : vm::PSBTN_CANCEL);
        sheet->hide();
        return sheet->result();
    };
}

} // namespace

// Each step typed into through its controls, for every type the steps
// describe: a cut count beyond what a key holds shows what the key takes,
// a width typed on the second row after declining to copy the first is
// kept, a typed depth count shows its rows, the fixed depths and preset
// show the file's and keep what is typed, the valet is only a flat
// double-sided key's. The file's bytes, the key read back and the editor
// opened again all hold what was typed.
TEST_F(EditorRoundTrip, EveryStepAsTypedIsSavedReadBackAndShownAgain)
{
    // Each case is {type, side mode, alignment}. Between them they cover side modes 0 to 3 and
    // both alignments.
    const TypeCase cases[] = {
        {0, 2, 0}, {1, 0, 0}, {2, 2, 1}, {3, 1, 1}, {4, 3, 0}, {5, 3, 1}, {7, 2, 1}, {9, 2, 1},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        ASSERT_TRUE(WriteStart(c));
        ASSERT_TRUE(db->OpenKeyFile(Path(c.type)));
        // Side mode 3 cuts both sides, so both masked fields show a second half after "-".
        const bool twoSides = c.sideMode == 3;
        const QString fixedShown = twoSides ? "_2___-_____" : "_2___";
        const QString presetShown = twoSides ? "3*21_-_____" : "3*21_";
        const QString fixedTyped = twoSides ? "42___-_____" : "42___";
        const QString presetTyped = twoSides ? "**421-_____" : "**421";
        std::vector<int> lists;
        if (ListAShown(c.sideMode))
            lists.push_back(Page2::IDC_LIST_A);
        if (ListBShown(c.sideMode))
            lists.push_back(Page2::IDC_LIST_B);
        // "Change the other data?" is answered No once per list.
        prompter.shown.clear();
        // One No is queued for each list, in the order the lists are typed into. `shown` is
        // cleared so the count checked after the edit belongs to this case only.
        prompter.answers.assign(lists.size(), vm::IDNO);

        script.push_back(Walk(
            [&](vm::PropertySheet&, vm::PropertyPage& page, int index) {
                switch (index) {
                case 0:
                    // The first step's buttons are listed in type order, so the button at index
                    // c.type must be the checked one.
                    EXPECT_TRUE(page.IsChecked(std::array{Page1::IDC_FLAT_DOUBLE, Page1::IDC_FLAT_SINGLE,
                                                          Page1::IDC_INSIDE_DOUBLE, Page1::IDC_INSIDE_SINGLE,
                                                          Page1::IDC_OUTSIDE_DOUBLE, Page1::IDC_INSIDE_SINGLE_2,
                                                          Page1::IDC_DIMPLE, Page1::IDC_TIBBE, Page1::IDC_TUBULAR,
                                                          Page1::IDC_LDV}[size_t(c.type)]));
                    break;
                case 1: {
                    // Asks for 25 cuts; the field falls back to 20, the size of the key's arrays,
                    // and the first shown list gets one row for each of them.
                    TypeInto(page, Page2::IDC_CUT_COUNT, "25");
                    EXPECT_EQ(page.ItemText(Page2::IDC_CUT_COUNT), "20");
                    EXPECT_EQ(page.itemAs<QTreeWidget>(lists.front())->topLevelItemCount(), 20);
                    TypeInto(page, Page2::IDC_CUT_COUNT, QString::number(Typed::cuts));
                    for (int id : lists) {
                        auto* list = page.itemAs<QTreeWidget>(id);
                        ASSERT_EQ(list->topLevelItemCount(), Typed::cuts);
                        ClickRow(list, 0);
                        // Rows 0 and 4 get new positions. Rows 1 to 3 keep the file's values,
                        // which the file expectations below rely on.
                        TypeInto(page, Page2::IDC_EDIT, Typed::FirstPosition(c.alignment));
                        ClickRow(list, 4);
                        TypeInto(page, Page2::IDC_EDIT, Typed::FifthPosition(c.alignment));
                    }
                    // Switches the lists' second column from positions to widths; the same column
                    // is then read as widths.
                    QTest::mouseClick(page.itemAs<QAbstractButton>(Page2::IDC_WIDTH_MODE), Qt::LeftButton);
                    ASSERT_EQ(page.IsChecked(Page2::IDC_WIDTH_MODE), 1);
                    for (int id : lists) {
                        auto* list = page.itemAs<QTreeWidget>(id);
                        ClickRow(list, 0);
                        // The first row's width becomes 0.9 mm. Moving to row 1 asks whether to
                        // change the other data. Answering No leaves the other rows at 100, keeps
                        // the edit shown, and lets row 1 take its own width of 0.56 mm.
                        TypeInto(page, Page2::IDC_EDIT, "90");
                        ClickRow(list, 1);
                        ASSERT_TRUE(page.IsItemShown(Page2::IDC_EDIT));
                        TypeInto(page, Page2::IDC_EDIT, "56");
                        EXPECT_EQ(ListColumn(list, 1), QStringList({"90", "56", "100", "100", "100"}));
                    }
                    break;
                }
                case 2: {
                    auto* list = page.itemAs<QTreeWidget>(Page3::IDC_LIST);
                    ASSERT_EQ(list->topLevelItemCount(), 3);
                    // Raising the depth count from 3 to 10 adds seven rows of depth 0. Their
                    // labels run 1 to 9 and then A, not 10.
                    TypeInto(page, Page3::IDC_DEPTH_COUNT, "10");
                    ASSERT_EQ(list->topLevelItemCount(), 10);
                    EXPECT_EQ(ListColumn(list, 0), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "A"}));
                    EXPECT_EQ(ListColumn(list, 1), QStringList({"100", "130", "160", "0", "0", "0", "0", "0", "0", "0"}));
                    // Row 9, the tenth depth, gets 0.95 mm and the label Z, which replaces the A.
                    ClickRow(list, 9);
                    TypeInto(page, Page3::IDC_VALUE, "95");
                    TypeInto(page, Page3::IDC_LABEL, "Z");
                    // A Tibbe key shows no width field here, so its blade width stays 8.0 in the
                    // file. The other types take "850", which is 8.5.
                    EXPECT_EQ(page.IsItemShown(Page3::IDC_WIDTH), !Tibbe(c.type));
                    if (!Tibbe(c.type))
                        TypeInto(page, Page3::IDC_WIDTH, "850");
                    break;
                }
                case 3:
                    EXPECT_EQ(page.ItemText(Page4::IDC_FIXED_DEPTHS), fixedShown);
                    EXPECT_EQ(page.ItemText(Page4::IDC_PRESET), presetShown);
                    TypeFromStart(page, Page4::IDC_FIXED_DEPTHS, "4");
                    TypeFromStart(page, Page4::IDC_PRESET, "4");
                    EXPECT_EQ(page.ItemText(Page4::IDC_FIXED_DEPTHS), fixedTyped);
                    EXPECT_EQ(page.ItemText(Page4::IDC_PRESET), presetTyped);
                    // Typed in hundredths: 215 gives 2.15, 480 gives 4.8, 120 gives 1.2 and 35
                    // gives 0.35.
                    TypeInto(page, Page4::IDC_THICKNESS, "215");
                    if (!Tibbe(c.type))
                        TypeInto(page, Page4::IDC_TIP_DISTANCE, "480");
                    if (!Tibbe(c.type) && !Flat(c.type)) {
                        TypeInto(page, Page4::IDC_CUTTING_DEPTH, "120");
                        TypeInto(page, Page4::IDC_TIP_OPENING, "35");
                    }
                    // Only type 0 shows the valet controls. The valet box starts checked because
                    // the file holds a valet of 2.0.
                    for (int id : {Page4::IDC_VALET, Page4::IDC_VALET_NUMBER, Page4::IDC_VALET_NUMBER_LABEL})
                        EXPECT_EQ(page.IsItemShown(id), c.type == 0) << id;
                    if (c.type == 0) {
                        EXPECT_EQ(page.IsChecked(Page4::IDC_VALET), 1);
                        // The valet number is typed in millimetres with a decimal point, unlike
                        // the other fields of this step.
                        TypeInto(page, Page4::IDC_VALET_NUMBER, "2.5");
                    }
                    break;
                case 4:
                    // Typed in an order different from the file's code layout; the file check
                    // below shows where each pair is expected to land.
                    TypeInto(page, Page5::IDC_IGNITION_FROM, "11");
                    TypeInto(page, Page5::IDC_IGNITION_TO, "22");
                    TypeInto(page, Page5::IDC_DOOR_FROM, "33");
                    TypeInto(page, Page5::IDC_DOOR_TO, "44");
                    TypeInto(page, Page5::IDC_TRUNK_FROM, "55");
                    TypeInto(page, Page5::IDC_TRUNK_TO, "66");
                    break;
                }
            },
            true));
        // Answers the save dialog with OK so that the edit is written to the file.
        script.push_back(Answer<CKeyDescriptionSaveDlg>(vm::IDOK));
        ASSERT_TRUE(vm::EditKey(*db, nullptr));
        // Every question asked must be one of the queued No answers, so no other prompt may appear
        // during the edit.
        EXPECT_EQ(prompter.shown.size(), lists.size());  // only the questions answered No

        // What the file must hold, worked out from what was typed.
        const bool a = c.sideMode != 1;
        const bool b = c.sideMode != 0;
        const auto& start = c.alignment == 0 ? kShoulderPositions : kTipPositions;
        const int first = Typed::FirstPosition(c.alignment).toInt();
        const int fifth = Typed::FifthPosition(c.alignment).toInt();
        // For a tip case this is {1250, 1000, 800, 600, 400}, which becomes 12.5, 10, 8, 6 and 4
        // mm after Millimetres.
        std::vector<int> typedPositions = {first, start[1], start[2], start[3], fifth};
        // Padded with zeros to the file's 20 slots, the array length the reader uses for each
        // array.
        typedPositions.resize(20, 0);
        std::vector<int> startPositions = {start[0], start[1], start[2], start[3]};
        startPositions.resize(20, 0);
        std::vector<int> typedWidths(20, 100);
        typedWidths[0] = 90;
        typedWidths[1] = 56;
        const std::vector<int> startWidths(20, 100);
        // The first three depths are the file's own, the tenth is the typed 0.95 mm, and every
        // other slot stays 0.
        const std::vector<double> depths = Millimetres({100, 130, 160, 0, 0, 0, 0, 0, 0, 95, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        const double width = Tibbe(c.type) ? 8.0 : 8.5;

        // Checks the file's own bytes with the independent reader before the program reads the
        // file back, so a writer fault and a reader fault cannot hide each other.
        const FileRecord r = RecordReader(FileBytes(Path(c.type))).Read();
        ASSERT_TRUE(r.whole);
        EXPECT_EQ(r.version, 19);
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.sideMode, c.sideMode);
        EXPECT_EQ(r.alignment, c.alignment);
        EXPECT_EQ(r.arrayLength, 20);
        EXPECT_EQ(r.cutCount, Typed::cuts);
        EXPECT_EQ(r.positionA, Millimetres(a ? typedPositions : startPositions));
        EXPECT_EQ(r.positionB, Millimetres(b ? typedPositions : startPositions));
        EXPECT_EQ(r.widthA, Millimetres(a ? typedWidths : startWidths));
        EXPECT_EQ(r.widthB, Millimetres(b ? typedWidths : startWidths));
        EXPECT_EQ(r.depthCount, 10);
        EXPECT_EQ(r.depthA, depths);
        EXPECT_EQ(r.depthB, depths);
        EXPECT_EQ(r.labels.left(10), "123456789Z");
        EXPECT_EQ(r.bladeWidth, width);
        // For type 0 the second blade width is expected to be one millimetre above the first: 8.5
        // gives 9.5.
        EXPECT_EQ(r.bladeWidth2, c.type == 0 ? width + 1.0 : width);
        EXPECT_EQ(r.thickness, 2.15);
        EXPECT_EQ(r.tipDistance, Tibbe(c.type) ? 3.0 : 4.8);
        // A flat key's file holds 0. A Tibbe key keeps the file's 1.1 because its field was not
        // typed into. The other types hold the typed 1.2.
        EXPECT_EQ(r.cuttingDepth, Flat(c.type) ? 0.0 : Tibbe(c.type) ? 1.1 : 1.2);
        EXPECT_EQ(r.tipOpening, Flat(c.type) || Tibbe(c.type) ? 0.2 : 0.35);
        EXPECT_EQ(r.fixedMask, fixedTyped);
        // Only "421" is stored, for every side mode, without the stars and placeholders the field
        // shows.
        EXPECT_EQ(r.preset, "421");
        EXPECT_EQ(r.valet, c.type == 0 ? 2.5 : 0.0);
        // File order is door, ignition, trunk, fourth, each as from and to. So door 33 to 44 comes
        // first, then ignition 11 to 22, then trunk 55 to 66, and the fourth pair stays 0.
        EXPECT_EQ(r.codes, (std::array<int, 8>{33, 44, 11, 22, 55, 66, 0, 0}));

        // The program reads the same back (a flat key's cutting depth of 0
        // is the thickness and half a millimetre).
        const std::unique_ptr<CKey> back = CKey::LoadFromFile(Path(c.type));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->m_nCutCount, r.cutCount);
        EXPECT_EQ(back->m_nDepthCount, r.depthCount);
        EXPECT_EQ(std::vector<double>(back->m_dPositionA.begin(), back->m_dPositionA.end()), r.positionA);
        EXPECT_EQ(std::vector<double>(back->m_dWidthB.begin(), back->m_dWidthB.end()), r.widthB);
        EXPECT_EQ(std::vector<double>(back->m_dDepthA.begin(), back->m_dDepthA.end()), r.depthA);
        EXPECT_EQ(back->m_dThickness, r.thickness);
        // With the typed thickness, 2.15 + 0.5 gives the expected 2.65.
        EXPECT_EQ(back->m_dCuttingDepth, Flat(c.type) ? 2.65 : r.cuttingDepth);
        EXPECT_EQ(back->m_strFixedDepthMask, r.fixedMask);
        EXPECT_EQ(back->m_strPresetCode, r.preset);
        EXPECT_EQ(back->m_dValetDepth, r.valet);

        // Opened again, the editor shows what the file holds.
        script.push_back(Walk(
            [&](vm::PropertySheet&, vm::PropertyPage& page, int index) {
                switch (index) {
                case 1:
                    // Five cuts, with the first and fifth positions as typed and the middle three
                    // as the file first held them.
                    EXPECT_EQ(page.ItemText(Page2::IDC_CUT_COUNT), "5");
                    for (int id : lists) {
                        EXPECT_EQ(ListColumn(page.itemAs<QTreeWidget>(id), 1),
                                  QStringList({QString::number(first), QString::number(start[1]),
                                               QString::number(start[2]), QString::number(start[3]),
                                               QString::number(fifth)}));
                    }
                    // Switching to widths shows the saved 0.9 and 0.56 mm as 90 and 56 on every
                    // list typed into.
                    QTest::mouseClick(page.itemAs<QAbstractButton>(Page2::IDC_WIDTH_MODE), Qt::LeftButton);
                    for (int id : lists)
                        EXPECT_EQ(ListColumn(page.itemAs<QTreeWidget>(id), 1),
                                  QStringList({"90", "56", "100", "100", "100"}));
                    break;
                case 2:
                    EXPECT_EQ(page.ItemText(Page3::IDC_DEPTH_COUNT), "10");
                    // The saved label Z now stands in place of the A shown when the row was added.
                    EXPECT_EQ(ListColumn(page.itemAs<QTreeWidget>(Page3::IDC_LIST), 0),
                              QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "Z"}));
                    EXPECT_EQ(ListColumn(page.itemAs<QTreeWidget>(Page3::IDC_LIST), 1),
                              QStringList({"100", "130", "160", "0", "0", "0", "0", "0", "0", "95"}));
                    break;
                case 3:
                    EXPECT_EQ(page.ItemText(Page4::IDC_FIXED_DEPTHS), fixedTyped);
                    EXPECT_EQ(page.ItemText(Page4::IDC_PRESET), presetTyped);
                    EXPECT_EQ(page.ItemText(Page4::IDC_THICKNESS), "215");
                    // Only type 0 shows the valet number.
                    if (c.type == 0) {
                        EXPECT_EQ(page.ItemText(Page4::IDC_VALET_NUMBER), "2.5");
                    }
                    break;
                case 4:
                    EXPECT_EQ(page.ItemText(Page5::IDC_TRUNK_TO), "66");
                    break;
                default:
                    break;
                }
            },
            false));
        // Cancel on the last step is expected to make EditKey report no change.
        EXPECT_FALSE(vm::EditKey(*db, nullptr));
    }
}

// A tubular key's wall is thinner than a millimetre: 0.85 mm typed on its
// page is what the file holds, what the key holds when it is opened again,
// and what its job sends the machine (hundredths, after the diameter).
TEST_F(EditorRoundTrip, AThinWalledTubularKeyKeepsItsWall)
{
    // Tubular keys are opened and edited on the handheld.
    vm::EditionScope handheld(vm::Edition::Handheld);
    // One file for the tubular key, apart from the numbered per-type files of the first test.
    const QString path = f.Model() + "Arvena/TUB.vif";
    // Starts from a wall of 1.5 mm so that the typed 0.85 is a visible change. Eight positions of
    // 0, 45, …, 315 and depths of 0.2 to 1.6 are filled in although the cut count is 3.
    ASSERT_TRUE(f.Key(path, CKey::TypeTubular, [](CKey& k) {
        k.m_bSystemFile = 0;
        k.m_dBladeWidth = 10.0;
        k.m_dThickness = 1.5;
        k.m_dCuttingDepth = 0.5;
        k.m_nCutCount = 3;
        k.m_nDepthCount = 2;
        for (size_t i = 0; i < 8; ++i) {
            k.m_dPositionA[i] = 45.0 * double(i);
            k.m_dDepthA[i] = 0.2 * double(i + 1);
        }
    }));
    ASSERT_TRUE(db->OpenKeyFile(path));
    // The tubular description is a single page closed with OK, so Walk's Next and Finish steps do
    // not apply to it.
    script.push_back([](QDialog& d) {
        auto* sheet = dynamic_cast<vm::PropertySheet*>(&d);
        EXPECT_NE(sheet, nullptr);
        if (!sheet)
            return int(vm::IDCANCEL);
        sheet->show();
        sheet->EnsureInitialized();
        auto* page = dynamic_cast<CTubularKeyDescription*>(sheet->ActivePage());
        EXPECT_NE(page, nullptr);
        if (page)
            TypeInto(*page, CTubularKeyDescription::IDC_THICKNESS, "85");
        sheet->setResult(0);
        sheet->PressButton(vm::PSBTN_OK);
        sheet->hide();
        return sheet->result();
    });
    script.push_back(Answer<CKeyDescriptionSaveDlg>(vm::IDOK));
    ASSERT_TRUE(vm::EditKey(*db, nullptr));

    // Checks the file's own bytes first, then the program's reading of the same file.
    EXPECT_EQ(RecordReader(FileBytes(path)).Read().thickness, 0.85);
    const std::unique_ptr<CKey> back = CKey::LoadFromFile(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_dThickness, 0.85);
    // The editor reopened the key from its file.
    ASSERT_NE(db->CurrentKey(), nullptr);
    // The key the database holds now must already carry the new wall, not the 1.5 mm it was first
    // opened with.
    EXPECT_EQ(db->CurrentKey()->m_dThickness, 0.85);
    // The wall appears in the machine command as 85 hundredths. On failure the whole command is
    // printed so that the field that differs can be seen.
    EXPECT_TRUE(vm::BuildCutDataCommand(*db->CurrentKey(), 0, true).startsWith("!SB8,10,1000,85,50,"))
        << vm::BuildCutDataCommand(*db->CurrentKey(), 0, true).toStdString();
}
