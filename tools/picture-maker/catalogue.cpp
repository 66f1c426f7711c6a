/*
 * Builds, once, the list of pictures the picture maker draws, each pairing a picture number and
 * the builds that carry it with a pixel size and a drawing function. The small factories wrap
 * calls into the scene modules in Framed, which paints the paper and frame and then hands the
 * content a rectangle shrunk by 2 px on every side. Make turns each clamping instruction line into
 * one desktop and one handheld entry, then appends the fixed list of other pictures. Catalogue
 * keeps the result in a function-local static, and BuildNamed maps a build's name to the bit used
 * in each entry's builds.
 */
#include "tools/picture-maker/catalogue.h"

#include "keymodel/key.h"
#include "tools/picture-maker/clampscene.h"
#include "tools/picture-maker/editorpictures.h"
#include "tools/picture-maker/otherpictures.h"
#include "tools/picture-maker/style.h"

#include <cstring>

namespace pictures {
namespace {

constexpr int Flat = CKey::TypeBitDouble;
constexpr int Laser = CKey::TypeLaserInside;
constexpr int Dimple = CKey::TypeDimple;
// Alignment values handed on in ClampSetup; the clamp scene treats 1 (Tip) as a key placed by the
// stop its tip rests on, and 0 as placed by the first stop.
constexpr int Shoulder = 0, Tip = 1;
using enum ClampKind;

// On paper with its frame; the content keeps clear of the frame.
Drawing Framed(std::function<void(QPainter&, const QRectF&)> content)
{
    // The content function is copied into the closure because the returned drawing is called long
    // after this function returns.
    return [content](QPainter& p, const QRectF& r) {
        Paper(p, r);
        content(p, r.adjusted(2, 2, -2, -2));
    };
}

// numbered defaults to true; with false, the clamp scene shows only the stop that is meant and no
// stop numbers.
Drawing Instruction(int model, ClampKind clamp, int type, int alignment, int stop, bool numbered = true)
{
    const ClampSetup s{model, clamp, type, alignment, stop, numbered};
    return Framed([s](QPainter& p, const QRectF& r) { DrawInstruction(p, r, s); });
}

// The stop the key rests against, close up.
Drawing CloseUp(int stop)
{
    // Every close-up uses model 2's stop row and a flat key in the top clamp. Stop 0 gets shoulder
    // alignment and every other stop gets tip alignment, so the key is drawn against the stop
    // being shown.
    const ClampSetup s{2, Top, Flat, stop == 0 ? Shoulder : Tip, stop, true, true};
    return Framed([s](QPainter& p, const QRectF& r) { DrawClampTop(p, r, s); });
}

Drawing EndOn(ClampKind clamp)
{
    return Framed([clamp](QPainter& p, const QRectF& r) { DrawClampEnd(p, r, clamp); });
}

Drawing Thumb(int type)
{
    return Framed([type](QPainter& p, const QRectF& r) { DrawTypeThumb(p, r, type); });
}

Drawing Positions(int type, int alignment, bool widths = false)
{
    return Framed([=](QPainter& p, const QRectF& r) { DrawCutPositions(p, r, type, alignment, widths); });
}

Drawing Width(int type)
{
    return Framed([type](QPainter& p, const QRectF& r) { DrawBladeWidth(p, r, type); });
}

Drawing Shape(ShapeMeasure what, bool flat, int alignment = Shoulder)
{
    return Framed([=](QPainter& p, const QRectF& r) { DrawShapeMeasure(p, r, what, flat, alignment); });
}

Drawing Tube(TubeMeasure what)
{
    return Framed([what](QPainter& p, const QRectF& r) { DrawTubeMeasure(p, r, what); });
}

// A plain function pointer converts into the std::function that Framed expects.
Drawing Plain(void (*draw)(QPainter&, const QRectF&)) { return Framed(draw); }

// label is captured as a bare pointer; each caller here passes a string literal, which lives for
// the whole program, so the capture stays valid.
Drawing VBlock(const char* label, int type)
{
    return Framed([label, type](QPainter& p, const QRectF& r) { DrawVBlock(p, r, QString::fromUtf8(label), type); });
}

Drawing Origins(int model)
{
    return Framed([model](QPainter& p, const QRectF& r) { DrawOrigins(p, r, model); });
}

// Sizes of the controls that show them, in pixels.
constexpr QSize kInstruction{339, 192};
constexpr QSize kHandheldInstruction{193, 126};
constexpr QSize kHandheldClamp{193, 63};
constexpr QSize kClamp{132, 105};
constexpr QSize kStop{180, 120};
constexpr QSize kThumb{90, 31};
constexpr QSize kKeyPage{172, 140};
constexpr QSize kWidthPage{172, 105};
constexpr QSize kShape{60, 42};

// The clamping instruction, by number: the model whose stops show, the
// clamp, the key and the stop it rests against. The desktop shows the clamp
// end on beside the view from above; the handheld shows the view from above
// and the clamp in a picture of its own.
struct InstructionLine {
    // number is the picture's number; model chooses whose stop row is drawn; type, alignment and
    // stop describe the key and the stop it rests against.
    int number;
    int model;
    ClampKind clamp;
    int type, alignment, stop;
    bool numbered = true;
};
// Each line becomes two entries sharing its number, one per build. Only 310 turns numbered off.
constexpr InstructionLine kInstructions[] = {
    // The larger machines: top clamp, bottom clamp, stops 0 to 4; the
    // reverse clamp; dimple keys.
    {274, 2, Top, Flat, Shoulder, 0},
    {270, 2, Top, Flat, Tip, 1},
    {271, 2, Top, Flat, Tip, 2},
    {272, 2, Top, Flat, Tip, 3},
    {273, 2, Top, Flat, Tip, 4},
    {265, 2, Bottom, Laser, Shoulder, 0},
    {266, 2, Bottom, Laser, Tip, 1},
    {267, 2, Bottom, Laser, Tip, 2},
    {268, 2, Bottom, Laser, Tip, 3},
    {269, 2, Bottom, Laser, Tip, 4},
    {281, 2, Reverse, Laser, Shoulder, 0},
    {307, 2, Reverse, Laser, Tip, 3},
    {309, 2, Bottom, Dimple, Shoulder, 0},
    {310, 2, Bottom, Dimple, Tip, 3, false},
    // The smaller machines (models 0 and 1): stops 1 to 4 in the top clamp,
    // the bottom clamp, the shoulder stop with the other clamps.
    {149, 1, Top, Flat, Shoulder, 0},
    {150, 1, Top, Flat, Tip, 1},
    {151, 1, Top, Flat, Tip, 2},
    {152, 1, Top, Flat, Tip, 3},
    {210, 1, Bottom, Laser, Tip, 4},
    {283, 1, Bottom, Laser, Shoulder, 0},
};

// Entry order: for each instruction its desktop entry and then its handheld entry, followed by the
// others in table order.
std::vector<Entry> Make()
{
    std::vector<Entry> entries;
    for (const InstructionLine& i : kInstructions) {
        // At 339 x 192 the desktop picture is wider than tall (192 < 0.9 x 339 = 305), so
        // DrawInstruction places the end view beside the view from above.
        entries.push_back({i.number, Desktop, kInstruction,
                           Instruction(i.model, i.clamp, i.type, i.alignment, i.stop, i.numbered)});
        // The handheld entry gets only the view from above, drawn directly without the end view,
        // because its clamp has a picture of its own.
        const ClampSetup above{i.model, i.clamp, i.type, i.alignment, i.stop, i.numbered};
        entries.push_back({i.number, Handheld, kHandheldInstruction,
                           Framed([above](QPainter& p, const QRectF& r) { DrawClampTop(p, r, above); })});
    }
    // A number can name different pictures in the two builds (282, 315, 325 and 326 each appear
    // once for Desktop and once for Handheld), so only number and build together select one entry.
    // The 150 x 182 instructions (285, 308) are taller than 0.9 of their width (182 > 135), so
    // they stack the end view above the top view.
    const std::vector<Entry> others = {
        {318, Desktop, kInstruction, Plain(DrawTubularInstruction)},
        {318, Handheld, kHandheldInstruction, Plain(DrawTubularInstruction)},

        // The stop, close up (cut options and decoding).
        {275, Both, kStop, CloseUp(0)},
        {276, Both, kStop, CloseUp(1)},
        {277, Both, kStop, CloseUp(2)},
        {278, Both, kStop, CloseUp(3)},
        {279, Both, kStop, CloseUp(4)},

        // Which clamp holds the key, end on.
        {209, Desktop, kClamp, EndOn(Top)},
        {205, Desktop, kClamp, EndOn(Bottom)},
        {282, Desktop, kClamp, EndOn(Reverse)},
        {319, Both, kClamp, EndOn(AuxV1)},
        {209, Handheld, kHandheldClamp, EndOn(Top)},
        {205, Handheld, kHandheldClamp, EndOn(Bottom)},

        // Clamp reference points, V1, depth correction, cutter warning.
        {157, Both, {360, 122}, Origins(2)},
        {284, Both, {360, 122}, Origins(1)},
        {286, Both, {60, 28}, Plain(DrawOriginY)},
        {317, Both, {270, 105}, Plain(DrawV1Offset)},
        {254, Both, {300, 105}, Plain(DrawDepthCalibration)},
        {249, Both, {90, 105}, Plain(DrawEndMill)},

        // Dimple, LDV, Tibbe and tubular clamps.
        {285, Both, {150, 182}, Instruction(2, Bottom, Dimple, Shoulder, 0)},
        {308, Both, {150, 182}, Instruction(2, Bottom, Dimple, Tip, 3, false)},
        {325, Desktop, {150, 140}, VBlock("V-3", CKey::TypeLDV)},
        {323, Handheld, {94, 45}, VBlock("V-2", CKey::TypeTubular)},
        {291, Both, {156, 140}, Plain(DrawTibbeFixture)},
        {294, Both, {156, 140}, Plain(DrawTibbeFixtureMount)},
        {295, Both, {12, 12}, DrawUnusedMark},

        // The key description: types, positions, widths, shape.
        {179, Both, kThumb, Thumb(CKey::TypeBitDouble)},
        {180, Both, kThumb, Thumb(CKey::TypeBitSingle)},
        {181, Both, kThumb, Thumb(CKey::TypeLaserInside)},
        {182, Both, kThumb, Thumb(CKey::TypeLaserSingle)},
        {183, Both, kThumb, Thumb(CKey::TypeLaserOutside)},
        {184, Both, kThumb, Thumb(CKey::TypeLaserRoute)},
        {185, Both, kThumb, Thumb(CKey::TypeDimple)},
        {186, Both, kThumb, Thumb(CKey::TypeTibbe)},
        {187, Both, kThumb, Thumb(CKey::TypeTubular)},
        {188, Both, kThumb, Thumb(CKey::TypeLDV)},
        {169, Both, kKeyPage, Positions(Flat, Shoulder)},
        {172, Both, kKeyPage, Positions(Laser, Shoulder)},
        {170, Both, kKeyPage, Positions(Flat, Tip)},
        {171, Both, kKeyPage, Positions(Laser, Tip)},
        {293, Both, kKeyPage, Positions(CKey::TypeTibbe, Tip)},
        {173, Both, kKeyPage, Positions(Flat, Shoulder, true)},
        {215, Both, kWidthPage, Width(CKey::TypeBitDouble)},
        {174, Both, kWidthPage, Width(CKey::TypeBitSingle)},
        {176, Both, kWidthPage, Width(Laser)},
        {239, Both, kShape, Shape(ShapeMeasure::Thickness, true)},
        {211, Both, kShape, Shape(ShapeMeasure::TipDistance, true, Shoulder)},
        {212, Both, kShape, Shape(ShapeMeasure::TipDistance, true, Tip)},
        {213, Both, kShape, Shape(ShapeMeasure::TipOpening, false)},
        {214, Both, kShape, Shape(ShapeMeasure::TipOpening, true)},
        {240, Both, kShape, Shape(ShapeMeasure::CuttingDepth, false)},
        {241, Both, kShape, Shape(ShapeMeasure::CuttingDepth, true)},
        {243, Both, {150, 140}, Plain(DrawExtraShape)},
        {128, Both, {165, 122}, Framed([](QPainter& p, const QRectF& r) { DrawExtraCut(p, r, true); })},
        {129, Both, {165, 122}, Framed([](QPainter& p, const QRectF& r) { DrawExtraCut(p, r, false); })},
        {216, Both, {180, 105}, Plain(DrawLaserSingleValue)},
        {250, Both, {180, 105}, Plain(DrawStopperDepth)},
        {305, Both, {150, 105}, Framed([](QPainter& p, const QRectF& r) { DrawDimpleAlignment(p, r, Shoulder); })},
        {306, Both, {150, 105}, Framed([](QPainter& p, const QRectF& r) { DrawDimpleAlignment(p, r, Tip); })},
        {302, Both, {75, 70}, Plain(DrawDimpleRows)},
        {303, Both, {75, 70}, Plain(DrawDimpleDepth)},
        {175, Both, {60, 70}, Plain(DrawDimpleSection)},
        {311, Both, {48, 24}, DrawDimpleTypes},
        {313, Both, {45, 35}, Tube(TubeMeasure::Diameter)},
        {314, Both, {45, 35}, Tube(TubeMeasure::Thickness)},
        {315, Desktop, {45, 35}, Tube(TubeMeasure::CutDepth)},

        // Records and deployment.
        {135, Both, {30, 35}, Plain(DrawSameKeys)},
        {326, Desktop, {31, 35}, Plain(DrawSdCard)},
        {327, Desktop, {31, 35}, Plain(DrawHandheld)},
        {282, Handheld, {205, 1}, DrawSeparator},
        // The handheld's second dimple page numbers its pictures its own way.
        {315, Handheld, {20, 21}, Framed([](QPainter& p, const QRectF& r) { DrawDimpleShape(p, r, false); })},
        {333, Handheld, {20, 21}, Framed([](QPainter& p, const QRectF& r) { DrawDimpleShape(p, r, true); })},
        {325, Handheld, {27, 31}, Framed([](QPainter& p, const QRectF& r) { DrawDimpleSize(p, r, true); })},
        {326, Handheld, {36, 28}, Framed([](QPainter& p, const QRectF& r) { DrawDimpleSize(p, r, false); })},
        // Its LDV cut options show the clamp under a number of their own.
        {334, Handheld, {105, 87}, VBlock("V-3", CKey::TypeLDV)},
        {292, Handheld, {13, 270}, DrawLetterStrip},
        {136, Handheld, {256, 16}, DrawKeyTreeImages},
    };
    entries.insert(entries.end(), others.begin(), others.end());
    return entries;
}

} // namespace

// The static is initialised on the first call, which the language makes thread-safe; the returned
// reference stays valid until the program ends.
const std::vector<Entry>& Catalogue()
{
    static const std::vector<Entry> entries = Make();
    return entries;
}

// The comparison is exact and case-sensitive; any other name, "both" included, gives 0, which has
// no build bit set.
unsigned BuildNamed(const char* name)
{
    if (std::strcmp(name, "desktop") == 0)
        return Desktop;
    if (std::strcmp(name, "handheld") == 0)
        return Handheld;
    return 0;
}

} // namespace pictures
