#pragma once
// CHyperLink: a clickable, underlined text. A click opens the target address
// with the desktop's default program, or, with the notify-parent flag, tells
// the parent window (message WM_USER+101 with the control's number).

#include <QColor>
#include <QLabel>

class CHyperLink : public QLabel {
    Q_OBJECT
public:
    enum : int { WM_LINK_CLICKED = 0x0400 + 101 };

    explicit CHyperLink(QWidget* parent = nullptr);

    void SetURL(const QString& url);
    QString GetURL() const { return m_strURL; }
    void SetNotifyParent(bool notify) { m_bNotifyParent = notify; }
    void SetVisited(bool visited);
    bool GetVisited() const { return m_bVisited; }
    bool IsHovering() const { return m_bOverControl; }

    // The text colour for the current state.
    QColor TextColor() const;

    static const QColor kNormal;
    static const QColor kHover;
    static const QColor kVisited;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ApplyColours();
    void Clicked();

    QString m_strURL;
    bool m_bOverControl = false;
    bool m_bVisited = false;
    bool m_bNotifyParent = false;
};
