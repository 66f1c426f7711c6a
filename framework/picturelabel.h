#pragma once
// The picture control of a dialog template: a label that shows a resource
// picture fitted into its rectangle. A bitmap larger than its control is
// scaled down (keeping its proportions) rather than cut off, since one
// picture may serve controls of different sizes; an icon keeps its own size.

#include <QImage>
#include <QLabel>

namespace vm {

class PictureLabel : public QLabel {
    Q_OBJECT
public:
    explicit PictureLabel(QWidget* parent = nullptr);

    // A null image empties the control.
    void SetPicture(const QImage& image, bool icon = false);
    const QImage& Picture() const { return m_image; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Fit();

    QImage m_image;
    bool m_icon = false;
};

} // namespace vm
