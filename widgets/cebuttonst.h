#pragma once
// CCeButtonST: an owner-drawn push button with a flat coloured face, up to
// three icons (main, idle, disabled), a white caption, hover colours and an
// optional check-box mode.

#include "framework/dialog.h"

#include <QColor>
#include <QPixmap>
#include <QPushButton>

class CCeButtonST : public QPushButton, public vm::SubclassHook {
    Q_OBJECT
public:
    enum Align { ST_ALIGN_HORIZ = 0, ST_ALIGN_VERT = 1, ST_ALIGN_HORIZ_RIGHT = 2 };

    explicit CCeButtonST(QWidget* parent = nullptr);

    // Replaces the icons; idle and disabled may be null images.
    void SetIcon(const QImage& icon, int width, int height, const QImage& idle = {}, int idleWidth = 0,
                 int idleHeight = 0, const QImage& disabled = {}, int disabledWidth = 0, int disabledHeight = 0);

    void SetActiveBgColor(const QColor& c, bool repaint = true) { Set(m_crActiveBg, c, repaint); }
    void SetInactiveBgColor(const QColor& c, bool repaint = true) { Set(m_crInactiveBg, c, repaint); }
    void SetFocusBgColor(const QColor& c, bool repaint = true) { Set(m_crFocusBg, c, repaint); }
    QColor GetActiveBgColor() const { return m_crActiveBg; }
    QColor GetInactiveBgColor() const { return m_crInactiveBg; }
    QColor GetFocusBgColor() const { return m_crFocusBg; }

    void SetAlign(int align, bool repaint = true);
    void SetFlat(bool flat, bool repaint = true);
    void SetFlatFocus(bool flatFocus, bool repaint = true);
    void SetCheck(int check, bool repaint = true);
    int GetCheck() const { return m_nCheck; }
    bool IsCheckBox() const { return m_bIsCheckBox; }
    bool IsHovering() const { return m_bMouseOnButton; }

    // The state colour of the face for the current state.
    QColor FaceColor() const;
    // The icon drawn for the current state (may be null).
    QPixmap CurrentIcon() const;
    // Where the caption is drawn: beside, above or right of the icon.
    QRect CaptionArea() const;

    void PreSubclass(const vm::ControlTemplate* tmpl, QWidget* old) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Icon {
        QPixmap pixmap;
        QSize size;
    };
    void Set(QColor& member, const QColor& value, bool repaint);
    void EndHover();
    // The face (inside the frame of a non-flat focused or default button),
    // and the caption's place on it with the icon's place.
    QRect Face() const;
    QRect CaptionArea(const QRect& face, QPoint* iconAt) const;
    bool IsPressed() const;

    QColor m_crActiveBg, m_crInactiveBg, m_crFocusBg;
    Icon m_icons[3]; // main, idle, disabled
    int m_nAlign = ST_ALIGN_HORIZ;
    bool m_bIsFlat = true;
    bool m_bDrawFlatFocus = false;
    bool m_bIsCheckBox = false;
    int m_nCheck = 0;
    bool m_bMouseOnButton = false;
};
