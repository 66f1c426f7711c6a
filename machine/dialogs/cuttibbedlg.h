#pragma once
// CCutTibbeDlg: cuts a Tibbe key level by level. It sends by itself: a
// positioning text when it opens, the pass of the selected level each time
// the operator starts a cut, and a closing text whenever it closes.

#include "framework/dialog.h"

#include <map>
#include <utility>

class CKeyTibbe;
class QFont;
class QPainter;
class QTransform;

class CCutTibbeDlg : public vm::Dialog {
    Q_OBJECT
public:
    enum { IDD = 292 };
    enum : int { IDC_DRAWING = 1156, IDC_PICTURE = 1090, IDC_CUTTER = 1004, IDC_MATERIAL = 1100, IDC_PREV_STEP = 1158,
                 IDC_NEXT_STEP = 1157, IDC_VISE_DIMENSION = 1161, IDC_TURN_HINT = 1066 };
    explicit CCutTibbeDlg(QWidget* parent = nullptr);
    ~CCutTibbeDlg() override;

    CKeyTibbe* m_pKey = nullptr; // borrowed for the dialog's lifetime
    int m_nLevel = 1;            // level index; the level number is one more
    int m_bSensed = 0;           // the key height is sensed by the machine
    QString m_strCutter;         // combo 1004
    int m_nMaterial = 0;         // combo 1100: 0 steel, 1 brass

    void OnPrevStep();
    void OnNextStep();
    // Asks for the key's turn to the level, then sends its pass; the button
    // stays disabled until the next step.
    void OnStartCut();
    void OnViseDimension();
    void OnPictureClicked();
    // Taps on text 1066, the handheld's way to the hidden service button.
    void OnTextTapped();
    // The handheld speaks the level number after each step.
    void PlayStepSound();

    // The angle circle of the levels, the level number and the key seen
    // from its side, in the rectangle of static 1156. The places below are
    // in client pixels.
    void Paint(QPainter& painter);
    // Where level index i stands on the circle.
    QPoint LevelPoint(int levelIndex) const;
    // A level's angle in degrees: its depth value in hundredths, as the key
    // profiles hold it (0.30 is 30 degrees).
    int LevelDegrees(int levelIndex) const;
    // Where the label "n (d deg)" of level index i is written.
    QRect LevelLabelRect(int levelIndex) const;
    // Where the current level's number is written: the lower-left quarter
    // of the area, unless a label or the key's side view lies there; then
    // the nearest free place along the area's lower half.
    QRect LevelNumberRect() const;

    // Clicks on picture 1090 that reveal the hidden service button.
    static constexpr int kServiceClicks = 5;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(vm::DataExchange& dx) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The drawing's own coordinates: the area, at least as large as the
    // one it is made for and tall enough for the key below the levels'
    // circle; shown scaled down into a smaller area.
    QRect Frame() const;
    QTransform FrameToClient() const;
    // The scale the drawing is shown at, found with the frame it needs.
    double ShownScale() const;
    // The frame for a drawing shown at `scale`, and where the key's side
    // view stands in it.
    QRect FrameAt(double scale, QPoint* sideViewOrigin = nullptr) const;
    int FrameWidthAt(double scale) const;
    // The labels' font, large enough to read once scaled down.
    QFont LabelFont() const;
    QFont LabelFontAt(double scale) const;
    // In the drawing's own coordinates, for a frame `width` wide.
    QPoint FramePoint(int levelIndex) const;
    QPoint FramePointIn(int width, int levelIndex) const;
    QRect LabelInFrame(int levelIndex) const;
    QRect LabelIn(int width, int levelIndex, double scale) const;
    QRect NumberInFrame() const;
    // The side view's pixels a millimetre in the frame: its own, or more
    // where the drawing is shown so small that its figures could not be read.
    double SideViewScaleAt(double scale) const;
    // What the side view covers drawn at that scale around (0, 0).
    QRect SideViewExtent(double sideScale) const;
    void DrawKeySideView(QPainter& painter, const QPoint& origin, double sideScale);
    // The marker of level index i: the current level's red dot, another
    // used level's green one, or the picture of an unused level.
    QRect MarkerInFrame(int levelIndex) const;
    QRect MarkerIn(int width, int levelIndex) const;
    // The rectangle the key's side view covers.
    QRect KeySideViewRect() const;
    QPoint KeySideViewOrigin() const;
    void SendClosingText();
    void ShowWaitWindow();
    QRect Area() const;

    bool m_bClosingSent = false;
    bool m_bReady = false; // set once the dialog has opened
    int m_nTextTaps = 0;
    // The layout asks for the side view's extent many times a paint; drawing
    // it each time is what a small machine feels. By level (the current
    // level's cuts are drawn otherwise) and scale; the key does not change.
    mutable std::map<std::pair<int, double>, QRect> m_sideViewExtents;
};
