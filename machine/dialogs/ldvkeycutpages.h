#pragma once
// The two pages of the LDV cutting wizard: side A (the side cuts) with the
// key in the LDV clamp, then side B (the top cuts) with the key turned over.
// Each page shows the key and sends its side's job from its Transmit button.

#include "framework/propertysheet.h"

#include <QFont>
#include <functional>
#include <utility>

class CKeyLDV;
class QPainter;

class CLDVKeyCutPage1 : public vm::PropertyPage {
    Q_OBJECT
public:
    enum { IDD = 324 };
    enum : int { IDC_PREVIEW = 1131, IDC_SIDE_LABEL = 1152, IDC_TRANSMIT = 1033, IDC_NEXT = 1157 };
    CLDVKeyCutPage1();

    CKeyLDV* m_pKey = nullptr;
    int m_nSpeed = 1;
    QString m_strCutter = QStringLiteral("2.0mm");
    // Set by the options' "Key Auto Sense" and by page 2's "Sense key
    // again"; a sensed transmission uses it up.
    int m_bSensed = 0;

    // False when nothing was sent (the key draws no cutter path).
    bool OnTransmit();
    // The handheld, after side A was sent: waits, says so and shows side B.
    void MoveToSideB();
    bool OnSetActive() override;
    void Paint(QPainter& painter);

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFont m_boldFont;
};

class CLDVKeyCutPage2 : public vm::PropertyPage {
    Q_OBJECT
public:
    enum { IDD = 325 };
    enum : int {
        IDC_PREVIEW = 1131,
        IDC_SIDE_LABEL = 1152,
        IDC_SENSE_AGAIN = 1225,
        IDC_TRANSMIT = 1033,
        IDC_BACK = 1158
    };
    CLDVKeyCutPage2();

    CKeyLDV* m_pKey = nullptr;
    int m_bSenseAgain = 0; // check 1225

    // Sends side B: the job of page 1 with the depth numbers mirrored; the
    // key's bitting is the same afterwards.
    void OnTransmit();
    bool OnSetActive() override;
    void Paint(QPainter& painter);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(vm::DataExchange& dx) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFont m_boldFont;
};

namespace vm {

// The key in the page's preview rectangle (control 1131) over a green band
// that marks the side being cut; the band is given by the rectangle.
using LdvBand = std::function<std::pair<int, int>(const QRect& preview)>;
void PaintLdvPreview(Dialog& page, CKeyLDV& key, QPainter& painter, const LdvBand& band);

} // namespace vm
