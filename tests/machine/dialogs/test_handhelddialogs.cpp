// The machine dialogs as the handheld has them: its own controls and
// numbers, the origin's X controls in screen pixels, the material list that
// gives way to pitch and speed, and the side B label of the fine adjustment.
#include "framework/resource.h"
#include "keymodel/key.h"
#include "machine/dialogs/codeadjustdlg.h"
#include "machine/dialogs/singlebitvisepropertydlg.h"
#include "machine/dialogs/transmitdlg.h"
#include "machine/dialogs/viseorigindlg.h"
#include "machine/dialogs/warnendmilldlg.h"
#include "platform/edition.h"
#include "platform/programfolder.h"
#include "tests/machine/dialogs/dialogfixture.h"
#include "widgets/pictureitem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QTest>

using namespace vm;

namespace {

class HandheldDialogs : public test::MachineDialogTest {
protected:
    EditionScope m_handheld{Edition::Handheld};
};

} // namespace

TEST_F(HandheldDialogs, TheOriginsXControlsStandUnderTheirStopInScreenPixels)
{
    Store("MODEL", 2);
    CViseOriginDlg dlg;
    dlg.show();
    EXPECT_EQ(dlg.width(), 240);
    EXPECT_EQ(dlg.ItemText(CViseOriginDlg::IDC_X_LABEL), "Tip(#4)");
    // Stop 3 at 105 pixels, its edit 50 further, the spin at the edit's edge.
    dlg.itemAs<QRadioButton>(CViseOriginDlg::IDC_STOP3)->click();
    EXPECT_EQ(dlg.item(CViseOriginDlg::IDC_X_LABEL)->x(), 105);
    EXPECT_EQ(dlg.item(CViseOriginDlg::IDC_X)->x(), 155);
    EXPECT_EQ(dlg.item(CViseOriginDlg::IDC_X_SPIN)->x(), 155 + dlg.item(CViseOriginDlg::IDC_X)->width());
    dlg.itemAs<QRadioButton>(CViseOriginDlg::IDC_STOP1)->click();
    EXPECT_EQ(dlg.item(CViseOriginDlg::IDC_X_LABEL)->x(), 10);
    EXPECT_EQ(dlg.ItemText(CViseOriginDlg::IDC_X_LABEL), "Shoulder\n(#1)");
    // Stops 4 and 5 would put the spin past the screen's edge: the three
    // move back.
    dlg.itemAs<QRadioButton>(CViseOriginDlg::IDC_STOP5)->click();
    EXPECT_EQ(dlg.item(CViseOriginDlg::IDC_X_SPIN)->geometry().right(), dlg.width() - 1);
    EXPECT_EQ(dlg.item(CViseOriginDlg::IDC_X)->x() - dlg.item(CViseOriginDlg::IDC_X_LABEL)->x(), 50);

    // Models 0 and 1: stop 2 moves to 107 pixels.
    Store("MODEL", 0);
    CViseOriginDlg k5;
    k5.show();
    EXPECT_EQ(k5.item(CViseOriginDlg::IDC_STOP2)->x(), 107);
    EXPECT_EQ(ShownPicture(k5, CViseOriginDlg::IDC_PICTURE), 284);
}

TEST_F(HandheldDialogs, TheFlatKeysOptionsGiveTheMaterialListsPlaceToPitchAndSpeed)
{
    ProgramFolderScope program(dir.path());
    QFile ini(dir.filePath("mat.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The handheld's reader takes a key only as written: "Speed " is no Speed.
    ini.write("[Brass]\r\nPitch=0.5\r\nSpeed =1\r\n");
    ini.close();
    auto key = CKey::CreateKeyOfType(CKey::TypeBitDouble);
    key->m_dBladeWidth = 9.0;
    key->m_nClampChoice = 1;
    CTransmitDlg dlg;
    dlg.m_pKey = key.get();
    dlg.show();

    auto* materials = dlg.itemAs<QComboBox>(CTransmitDlg::IDC_MATERIAL_HANDHELD);
    ASSERT_NE(materials, nullptr);
    EXPECT_EQ(materials->count(), 4);
    EXPECT_EQ(materials->itemText(1), "--------");
    EXPECT_EQ(materials->currentText(), "Brass");
    EXPECT_TRUE(dlg.m_strPitch.startsWith("0.5")) << dlg.m_strPitch.toStdString();
    EXPECT_EQ(dlg.m_nSpeed, 2) << "the default 3, the written key not matching";
    for (int id : {CTransmitDlg::IDC_PITCH_LABEL, CTransmitDlg::IDC_PITCH, CTransmitDlg::IDC_SPEED_LABEL,
                   CTransmitDlg::IDC_SPEED})
        EXPECT_FALSE(dlg.IsItemShown(id)) << id;

    materials->setCurrentIndex(2); // "Show Option"
    emit materials->activated(2);
    EXPECT_FALSE(dlg.IsItemShown(CTransmitDlg::IDC_MATERIAL_HANDHELD));
    EXPECT_FALSE(dlg.IsItemShown(CTransmitDlg::IDC_MATERIAL_LABEL_HANDHELD));
    for (int id : {CTransmitDlg::IDC_PITCH_LABEL, CTransmitDlg::IDC_PITCH, CTransmitDlg::IDC_SPEED_LABEL,
                   CTransmitDlg::IDC_SPEED}) {
        EXPECT_TRUE(dlg.IsItemShown(id)) << id;
        EXPECT_TRUE(dlg.IsItemEnabled(id)) << id;
    }

    // The key's auxiliary clamp: its picture, which a tap turns into the
    // clamp's setting (the handheld's own dialog 336).
    EXPECT_EQ(dlg.m_bAuxClamp, 1);
    EXPECT_EQ(ShownPicture(dlg, CTransmitDlg::IDC_CLAMP_PICTURE), 319);
    AnswerSubDialogs(IDCANCEL, [](Dialog& d) { EXPECT_EQ(d.TemplateId(), CSingleBitVisePropertyDlg::IDD_HANDHELD); });
    QTest::mouseClick(&dlg, Qt::LeftButton, {}, dlg.item(CTransmitDlg::IDC_CLAMP_PICTURE)->geometry().center());
    EXPECT_EQ(runner.classNames, std::vector<QString>{"CSingleBitVisePropertyDlg"});

    // The highest speed asks first, in the handheld's own dialog 247.
    AnswerSubDialogs(IDCANCEL, [](Dialog& d) { EXPECT_EQ(d.TemplateId(), 247); });
    auto* speed = dlg.itemAs<QComboBox>(CTransmitDlg::IDC_SPEED);
    speed->setCurrentIndex(3);
    emit speed->activated(3);
    EXPECT_EQ(runner.classNames.back(), "CWarnEndmillDlg");
    EXPECT_EQ(dlg.m_nSpeed, 2);
}

TEST_F(HandheldDialogs, TheFineAdjustmentLabelsSideBWithItsOwnText)
{
    CCodeAdjustDlg dlg;
    dlg.m_nSideMode = 3;
    dlg.m_nCutCount = 10;
    dlg.show();
    EXPECT_TRUE(dlg.IsItemShown(CCodeAdjustDlg::IDC_SIDE_A_LABEL));
    EXPECT_TRUE(dlg.IsItemShown(CCodeAdjustDlg::IDC_SIDE_B_LABEL_HANDHELD));
    EXPECT_EQ(dlg.item(CCodeAdjustDlg::IDC_SIDE_B_LABEL), nullptr);
    EXPECT_TRUE(dlg.item(CCodeAdjustDlg::IDC_SIDE_A_EDIT1)->font().bold());

    CCodeAdjustDlg sideA;
    sideA.m_nSideMode = 0;
    sideA.m_nCutCount = 6;
    sideA.show();
    EXPECT_FALSE(sideA.IsItemShown(CCodeAdjustDlg::IDC_SIDE_B_LABEL_HANDHELD));
    EXPECT_FALSE(sideA.IsItemShown(CCodeAdjustDlg::IDC_SIDE_B_EDIT1));
    EXPECT_TRUE(sideA.IsItemShown(CCodeAdjustDlg::IDC_SIDE_A_EDIT1 + 5)) << "cut 6";
    EXPECT_FALSE(sideA.IsItemShown(CCodeAdjustDlg::IDC_SIDE_A_EDIT1 + 6)) << "cut 7";
}
