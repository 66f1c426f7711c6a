/*
 * Tests two dialogs that end on a click. The greeting notice grabs the mouse while shown, posts
 * its close on any click, ends with IDCANCEL and keeps its message area sized with the window. The
 * image viewer draws a picture file centred, ends with IDOK on a click, and draws nothing, text
 * included, when the file is missing.
 */
#include "widgets/greetingdlg.h"
#include "widgets/imageviewerdlg.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vm;

TEST(GreetingDlg, ShowsTheNoticeAndAnyClickClosesIt)
{
    CGreetingDlg dlg;
    EXPECT_EQ(dlg.m_strTitle, QStringLiteral("[ 키 정보파일 공지사항 ]"));
    dlg.m_strTitle = QStringLiteral("HU66 备注");
    dlg.m_strMessage = QStringLiteral("Cut with the 2.0mm cutter.");
    dlg.show();
    EXPECT_EQ(dlg.ItemText(CGreetingDlg::IDC_TITLE), QStringLiteral("HU66 备注"));
    EXPECT_EQ(dlg.ItemText(CGreetingDlg::IDC_MESSAGE), "Cut with the 2.0mm cutter.");
    // The grab sends a click anywhere to the dialog; it must be released once the dialog closes.
    EXPECT_EQ(QWidget::mouseGrabber(), &dlg);
    QTest::mouseClick(&dlg, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(dlg.isVisible()); // the close is posted
    QCoreApplication::processEvents();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), IDCANCEL);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST(GreetingDlg, TheNoticeFollowsTheWindowSize)
{
    CGreetingDlg dlg;
    dlg.show();
    const QPoint at = dlg.item(CGreetingDlg::IDC_MESSAGE)->pos();
    dlg.resize(500, 400);
    // Resizing to 500x400 gives a 472x328 message area whose top-left corner does not move.
    EXPECT_EQ(dlg.item(CGreetingDlg::IDC_MESSAGE)->size(), QSize(472, 328));
    EXPECT_EQ(dlg.item(CGreetingDlg::IDC_MESSAGE)->pos(), at);
}

TEST(ImageViewerDlg, DrawsThePictureCentredAndEndsOnAClick)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("memo.bmp");
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    ASSERT_TRUE(picture.save(path, "BMP"));

    CImageViewerDlg dlg;
    dlg.m_strImagePath = path;
    dlg.m_strText = QStringLiteral("remark\r\n备注\r\nnotice");
    dlg.show();
    const QImage shot = dlg.grab().toImage();
    // This is the picture's top-left corner when it is centred; its middle pixel is green and the
    // pixel just above and left of it is not.
    const QPoint centre((dlg.width() - 40) / 2, (dlg.height() - 20) / 2);
    EXPECT_EQ(QColor(shot.pixel(centre + QPoint(20, 10))), QColor(0, 200, 0));
    EXPECT_NE(QColor(shot.pixel(centre - QPoint(1, 1))), QColor(0, 200, 0));
    QTest::mouseClick(&dlg, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_FALSE(dlg.isVisible());
}

TEST(ImageViewerDlg, AMissingPictureDrawsNothing)
{
    CImageViewerDlg dlg;
    dlg.m_strImagePath = QStringLiteral("/nonexistent/imgs/none.bmp");
    dlg.m_strText = QStringLiteral("not drawn");
    dlg.show();
    const QImage shot = dlg.grab().toImage();
    const QRgb background = shot.pixel(2, 2);
    // The top-left 60x20 area is all one colour: neither the picture nor the text was drawn.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(shot.pixel(x, y), background) << x << "," << y;
}
