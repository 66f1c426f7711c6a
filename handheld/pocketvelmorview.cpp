/*
 * The main menu screen is a form dialog embedded in the frame. The constructor binds each
 * main-menu command id to a handler. Service dialogs come from DesktopServices factories, the
 * tables open in the contents viewer with program-folder files, and the key database opens with or
 * without the document's key and bitting. OnInitialUpdate binds and styles the eight buttons,
 * recovers missing key data, and shows the video item only when the Movie folder exists.
 * paintEvent draws the background, the maker's notice and the logo into the places of form items.
 */
#include "handheld/pocketvelmorview.h"

#include "framework/messagetexts.h"
#include "deploy/keydatarecovery.h"
#include "framework/dataexchange.h"
#include "framework/resource.h"
#include "framework/seams.h"
#include "handheld/pocketvelmordoc.h"
#include "services/desktopservices.h"
#include "browser/databasedlg.h"
#include "widgets/cebuttonst.h"
#include "platform/programfolder.h"
#include "widgets/videopage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>

namespace handheld {
namespace {

constexpr int kBackground = 220;
constexpr int kLogo = 259;
constexpr int kViewLogoPlace = 1187;
constexpr int kMakerNotice = 1133;
const QColor kButtonFace(188, 190, 254);
const QColor kButtonActive(87, 92, 254);

} // namespace

CPocketVelmorView::CPocketVelmorView(CPocketVelmorDoc& document, QWidget* frame)
    : vm::Dialog(IDD, frame), m_document(document)
{
    // A form inside its frame, not a window of its own.
    setParent(frame, Qt::Widget);
    setObjectName(QStringLiteral("CPocketVelmorView"));
    setAttribute(Qt::WA_OpaquePaintEvent);

    // The handlers below capture this reference. The current services object therefore has to
    // outlive the view.
    auto& services = vm::DesktopServices::Current();
    OnCommand(ID_KEY_DATABASE, [this] { OnKeyDatabase(); });
    OnCommand(ID_OPEN_KEY_FROM_DOCUMENT, [this] { OnOpenKeyFromDocument(); });
    OnCommand(ID_CUSTOMER_BOOK, [this, &services] {
        auto dialog = vm::MakeDialog(services.customerBook, this);
        // When the service has no factory or it yields no dialog, the command does nothing.
        if (dialog)
            Run(*dialog);
    });
    OnCommand(ID_COMPATIBILITY, [this, &services] {
        auto dialog = vm::MakeDialog(services.compatibilityGroups, this);
        if (dialog)
            Run(*dialog);
    });
    OnCommand(ID_IMMOBILIZER_TABLE,
              [this] {
                  OnContentsViewer(QStringLiteral("transponder.csv"), vm::msg::Text(vm::msg::kImmobilizerTable));
              });
    // The instacode table is given an empty title, while the immobilizer table gets its message
    // text.
    OnCommand(ID_INSTACODE_TABLE, [this] { OnContentsViewer(QStringLiteral("instacode_repre.csv"), QString()); });
    OnCommand(ID_EXIT, [] { QCoreApplication::exit(0); });
    // The notes program of the handheld is the desktop's text editor here;
    // its result is not looked at.
    OnCommand(ID_NOTES, [] { vm::Launcher::Current().OpenDocument(vm::ProgramFolder()); });
    OnCommand(ID_VIDEO, [this] { vm::OpenVideoPage(vm::ProgramFile(QStringLiteral("movie/movie.html")), this); });
    // The same recovery also runs on its own from OnInitialUpdate when key data is missing.
    OnCommand(ID_RECOVER_KEY_DATA, [] { RecoverKeyData(vm::ProgramFolder()); });
    OnCommand(ID_LANGUAGE, [this, &services] {
        auto dialog = vm::MakeDialog(services.languageSelect, this);
        if (dialog)
            Run(*dialog);
    });
}

void CPocketVelmorView::DoDataExchange(vm::DataExchange& dx)
{
    vm::Dialog::DoDataExchange(dx);
    // kButtons and m_buttons share their index, and kIcons uses the same index. For example, index
    // 7 binds item 1134 (ID_VIDEO) and gives it icon 261.
    for (int i = 0; i < 8; ++i)
        vm::DDX_Control(dx, kButtons[i], m_buttons[i]);
}

void CPocketVelmorView::OnInitialUpdate()
{
    // The first call initializes the form. Later calls only push data to the controls.
    if (IsInitialized())
        UpdateData(false);
    else
        EnsureInitialized();

    for (int i = 0; i < 8; ++i) {
        CCeButtonST* b = m_buttons[i];
        // A button the form does not hold stays null and is skipped.
        if (!b)
            continue;
        b->setFont(font());
        b->SetIcon(vm::LoadIcon(kIcons[i]), 32, 32);
        b->SetInactiveBgColor(kButtonFace);
        b->SetFocusBgColor(kButtonFace);
        b->SetActiveBgColor(kButtonActive);
    }
    if (vm::KeyDataMissing(vm::ProgramFolder()))
        RecoverKeyData(vm::ProgramFolder());
    // The video item is shown only when "Movie" is a directory under the program folder.
    ShowItem(ID_VIDEO, QFileInfo(vm::ProgramFile(QStringLiteral("Movie"))).isDir());
}

// Every dialog of the screen runs through the current DialogRunner.
int CPocketVelmorView::Run(QDialog& dialog) { return vm::DialogRunner::Current().Run(dialog); }

void CPocketVelmorView::RunKeyDatabase(const QString& keyPath, const QString& bitting)
{
    CDatabaseDlg dialog(this);
    dialog.m_strPresetKeyPath = keyPath;
    dialog.m_strPresetBitting = bitting;
    dialog.DoModal();
}

void CPocketVelmorView::OnKeyDatabase() { RunKeyDatabase(QString(), QString()); }

// The key path and bitting are those the customer book left in the document.
void CPocketVelmorView::OnOpenKeyFromDocument() { RunKeyDatabase(m_document.m_strKeyPath, m_document.m_strBitting); }

void CPocketVelmorView::OnContentsViewer(const QString& file, const QString& title)
{
    auto dialog = vm::MakeDialog(vm::DesktopServices::Current().contentsViewer, this,
                                 vm::ProgramFile(file), title);
    if (dialog)
        Run(*dialog);
}

QRect CPocketVelmorView::LogoRect(const QRect& placeholder, const QSize& picture)
{
    // A picture with no height gives a zero-wide rectangle at the placeholder, so there is no
    // division by zero.
    if (picture.height() <= 0)
        return QRect(placeholder.topLeft(), QSize(0, placeholder.height()));
    // The width is the placeholder height times the picture's width-to-height ratio, rounded. For
    // a 40-high place and a 100×30 picture: 40·100/30 = 133.33, plus 0.5, gives 133.
    const int width = static_cast<int>(placeholder.height() * picture.width() / double(picture.height()) + 0.5);
    return QRect(placeholder.left(), placeholder.top(), width, placeholder.height());
}

void PaintLogo(QPainter& p, const QRect& placeholder)
{
    const QImage logo = vm::LoadPicture(kLogo);
    if (!logo.isNull())
        p.drawImage(CPocketVelmorView::LogoRect(placeholder, logo.size()), logo);
}

void CPocketVelmorView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QImage background = vm::LoadPicture(kBackground);
    // With WA_OpaquePaintEvent, Qt does not clear the widget first. A missing background picture
    // is therefore replaced by the palette's window colour over the whole rectangle.
    if (background.isNull())
        p.fillRect(rect(), palette().window());
    else
        p.drawImage(rect(), background);
    if (const QWidget* notice = item(kMakerNotice)) {
        p.setFont(font());
        // The notice item serves only as a place. Its text is drawn centred, top-aligned and
        // word-wrapped inside the item's rectangle.
        p.drawText(notice->geometry(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, ItemText(kMakerNotice));
    }
    if (const QWidget* place = item(kViewLogoPlace))
        PaintLogo(p, place->geometry());
}

} // namespace handheld
