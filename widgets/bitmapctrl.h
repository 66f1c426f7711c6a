#pragma once
// CBitmapCtrl: a picture control. Shows a bitmap fitted into the control (or
// at its own size), an optional highlight rectangle over it and an optional
// caption, on white.

#include <QImage>
#include <QWidget>

class CBitmapCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CBitmapCtrl(QWidget* parent = nullptr);

    // The owner sets these, then repaints the control.
    void SetBitmap(const QImage& bitmap) { m_bitmap = bitmap; }
    const QImage& GetBitmap() const { return m_bitmap; }
    void SetCaption(const QString& caption) { m_caption = caption; }
    void SetHighlight(const QRect& rect) { m_highlight = rect; }
    void SetOwnSize(bool ownSize) { m_bOwnSize = ownSize; }
    void SetInvert(bool invert) { m_bInvert = invert; }

    // Where a bitmap of `size` is drawn in a control of `client`: fitted into
    // the client shrunk by 4 pixels and centred, or at its own size moved from
    // the client origin. Empty for a bitmap without width or height.
    static QRect TargetRect(const QRect& client, const QSize& size, bool ownSize);

    // Paints the control into any device (the widget paints through it).
    void Paint(QPainter& painter, const QRect& client) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_bitmap;
    QString m_caption;
    QRect m_highlight;
    bool m_bOwnSize = false;
    bool m_bInvert = false;
};
