#pragma once
// The handheld's main menu screen (form 101): large buttons for the key
// database and the customer book, a painted background with the logo and
// the maker's notice, and the commands of the main menu. Every tool opens
// as a modal dialog and the screen is visible again when it closes.

#include "framework/dialog.h"

class CCeButtonST;

namespace handheld {

class CPocketVelmorDoc;

class CPocketVelmorView : public vm::Dialog {
    Q_OBJECT
public:
    enum : int { IDD = 101 };
    enum : int {
        ID_KEY_DATABASE = 1105,
        ID_CUSTOMER_BOOK = 1106,
        ID_COMPATIBILITY = 1107,
        ID_IMMOBILIZER_TABLE = 1108,
        ID_EXIT = 1109,
        ID_INSTACODE_TABLE = 1110,
        ID_NOTES = 1111,
        ID_VIDEO = 1134,
        ID_OPEN_KEY_FROM_DOCUMENT = 32849,
        ID_RECOVER_KEY_DATA = 32855,
        ID_LANGUAGE = 32916,
    };
    static constexpr int kButtons[8] = {1105, 1106, 1107, 1108, 1109, 1110, 1111, 1134};
    static constexpr int kIcons[8] = {128, 229, 227, 295, 235, 128, 294, 261};

    CPocketVelmorView(CPocketVelmorDoc& document, QWidget* frame);

    CPocketVelmorDoc& GetDocument() const { return m_document; }
    void OnInitialUpdate();

    // The logo's place: the placeholder's left, top and height, and the
    // width that keeps the picture's proportions.
    static QRect LogoRect(const QRect& placeholder, const QSize& picture);

protected:
    void DoDataExchange(vm::DataExchange& dx) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnKeyDatabase();
    void OnOpenKeyFromDocument();
    void RunKeyDatabase(const QString& keyPath, const QString& bitting);
    void OnContentsViewer(const QString& file, const QString& title);
    int Run(QDialog& dialog);

    CPocketVelmorDoc& m_document;
    CCeButtonST* m_buttons[8] = {};
};

// The background picture and the logo, shared with the about box.
void PaintLogo(QPainter& p, const QRect& placeholder);

} // namespace handheld
