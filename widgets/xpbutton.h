#pragma once
// CXPButton: the handheld's own push button. A rounded black frame on the
// dialog's colour, a face shaded from white at the top to a light blue-grey
// at the bottom, a two-pixel blue frame while it has the focus and a centred
// dark blue caption. The whole picture is made off screen and shown in one
// step, so the button never shows half drawn. Pressing does not change it.

#include "framework/dialog.h"

#include <QColor>
#include <QImage>
#include <QPushButton>

class CXPButton : public QPushButton, public vm::SubclassHook {
    Q_OBJECT
public:
    explicit CXPButton(QWidget* parent = nullptr);

    // The colour outside the rounded corners: the dialog's background.
    void SetCornerColor(const QColor& color);
    QColor CornerColor() const { return m_crCorner; }

    // The button as it is drawn now (size, caption, font, enabled, focus).
    QImage Render() const;
    QImage Render(bool focused) const;

    // Where the caption is drawn: the button inside its edges.
    QRect CaptionArea() const;
    // The font the caption is drawn in (a disabled button uses the
    // application's).
    QFont CaptionFont() const;

    // The 64 shades of the face, top (0, white) to bottom (63).
    static QColor FaceBand(int band, bool focused);
    // The shade of face row y (counted from the button's top) on a face of
    // the given height.
    static int BandOfRow(int y, int faceHeight);

    void PreSubclass(const vm::ControlTemplate* tmpl, QWidget* old) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void DrawFace(QImage& image, const QRect& face, bool focused) const;
    static void DrawFrame(QPainter& p, const QRect& face);

    QColor m_crCorner{255, 255, 255};
};
