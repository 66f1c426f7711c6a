#pragma once
// CImageViewerDlg (dialog 207): a picture file centred in the window with a
// text at its top left. A left click anywhere ends it with OK.

#include "framework/dialog.h"

class CImageViewerDlg : public vm::Dialog {
    Q_OBJECT
public:
    explicit CImageViewerDlg(QWidget* parent = nullptr);

    QString m_strImagePath;
    QString m_strText;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
