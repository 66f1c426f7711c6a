#pragma once
// One key profile: blade geometry, depth table, code ranges, options, texts,
// picture, and the bitting the operator is working on. Ten derived classes
// give the behaviour of the ten key types; they are told apart by m_nType.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class CInterfaceDC;
class CKeyArchive;

class CKey {
public:
    static constexpr int kMaxCuts = 20;
    static constexpr int kMaxDepths = 20;
    static constexpr int kExtraShapeValues = 12;
    static constexpr int kDimensionValues = 32;
    // No key file comes near this, pictures included: a larger one is
    // damaged and is not read.
    static constexpr qint64 kMaxFileBytes = qint64(16) << 20;

    // Type codes.
    enum Type {
        TypeBitDouble = 0,
        TypeBitSingle = 1,
        TypeLaserInside = 2,
        TypeLaserSingle = 3,
        TypeLaserOutside = 4,
        TypeLaserRoute = 5,
        TypeDimple = 6,
        TypeTibbe = 7,
        TypeTubular = 8,
        TypeLDV = 9,
    };

    using Cuts = std::array<double, kMaxCuts>;
    using Depths = std::array<double, kMaxDepths>;

    CKey();
    virtual ~CKey();
    // Copies go through CopyFrom, which keeps the target's bitting.
    CKey(const CKey&) = delete;
    CKey& operator=(const CKey&) = delete;

    // Record, in the order of the file's head. Doubles come from files as
    // they are (NaN, infinities, 1e300): turn them into integers only through
    // vm::SaturateToInt or MachineRound.
    QString m_strName;
    QString m_strRemark;
    QString m_strNotice;
    // Empty, a salted hash (vm::HashKeyPassword), or the password itself
    // when it came from a file written before passwords were hashed.
    QString m_strPassword;
    int32_t m_nReserved1 = 0;
    int32_t m_nReserved2 = 0;
    int32_t m_nType = 0;
    int32_t m_nAlignment = 0;  // 0 from the shoulder, 1 from the tip
    int32_t m_nSideMode = 0;   // 0 A, 1 B, 2 both alike, 3 both different
    int32_t m_nCutCount = 8;
    Cuts m_dPositionA{};
    Cuts m_dPositionB{};
    Cuts m_dWidthA;
    Cuts m_dWidthB;
    int32_t m_nDepthCount = 4;
    Depths m_dDepthA{};
    Depths m_dDepthB{};
    std::array<char16_t, kMaxDepths> m_szDepthLabels;
    int32_t m_nReserved3 = 0;
    double m_dBladeWidth = 0.0;
    double m_dBladeWidth2 = 0.0;
    double m_dThickness = 0.0;
    double m_dCuttingDepth = 0.0;
    double m_dGrooveWidth = 0.0;
    double m_dTipOpening = 0.0;
    double m_dLaserSingleValue = 0.0;
    double m_dStopperDepth = 0.0;
    double m_dTipDistance = 0.0;
    int32_t m_bExtraCut = 0;
    double m_dExtraCutDepth = 1.0;
    double m_dExtraCutLength = 4.0;
    double m_dThickness2 = 0.0;
    double m_dThickness3 = 0.0;
    int32_t m_nDoorCodeFrom = 0;
    int32_t m_nDoorCodeTo = 0;
    int32_t m_nIgnitionCodeFrom = 0;
    int32_t m_nIgnitionCodeTo = 0;
    int32_t m_nTrunkCodeFrom = 0;
    int32_t m_nTrunkCodeTo = 0;
    int32_t m_nFourthCodeFrom = 0;
    int32_t m_nFourthCodeTo = 0;
    int32_t m_nExtraShapeCount = 0;
    std::array<double, kExtraShapeValues> m_dExtraShape{};
    int32_t m_nReserved4 = 0;
    int32_t m_nDimensionRows = 0;
    std::array<double, kDimensionValues> m_dDimensions{};
    QString m_strFixedDepthMask;
    QString m_strPresetCode;
    QString m_strCodeList;
    QString m_strMemoPicture;
    int32_t m_bSystemFile = 1;
    int32_t m_nStopperChoice = -1;
    int32_t m_nClampChoice = -1;
    int32_t m_nRotation = -1;  // 0 clockwise, 1 counter-clockwise, -1 not set
    // The picture as a packed device-independent bitmap; empty = none. The
    // key owns its own bytes (CopyFrom makes a separate block).
    QByteArray m_hPicture;
    // Object state only: never in the file, never copied.
    Cuts m_dBittingA{};
    Cuts m_dBittingB{};
    double m_dValetDepth = 0.0;

    // "vif", without the dot.
    static QString GetFileExtension();
    // A new key of the class for the type with that class's preset; a plain
    // CKey for an unknown code; no key when memory runs out.
    static std::unique_ptr<CKey> CreateKeyOfType(int type);
    // "Unknown" for a code outside 0..9.
    static QString GetTypeName(int type);

    // The key in a ".vif" file, of the class for its type, or no key when
    // the file cannot be read, is damaged or is larger than kMaxFileBytes.
    // The name comes from the path (file-system bytes as filenames.h keeps them).
    static std::unique_ptr<CKey> LoadFromFile(const QString& path);
    // Writes the key beside the path and renames it into place; returns the
    // key, or no key when the file could not be written (the old file then
    // stays as it was). A password held in plain text is hashed in the key.
    static CKey* SaveToFile(const QString& path, CKey* key);
    // The same, giving the system's reason when the file was not written.
    static CKey* SaveToFile(const QString& path, CKey* key, QString* error);
    // The same on bytes; the name is the one stored in the bytes.
    static std::unique_ptr<CKey> LoadFromBytes(QByteArrayView bytes);
    // A password held in plain text is hashed in the key first.
    static QByteArray SaveToBytes(CKey& key);

    // Stores the record, or reads it with the gates of the file's version.
    // Derived classes call the base first.
    virtual void Serialize(CKeyArchive& ar);

    // Depth and code rules; side letters are 'A'/'a' or 'B'/'b', depth
    // numbers are 1-based doubles, the row matters to the dimple key only.
    virtual char16_t GetDepthLabel(int row, int index) const;
    virtual QString FormatDepth(double n) const;
    virtual bool IsDepthDefined(int row, int index) const;
    virtual double GetDepthValue(int side, double n) const;
    virtual double InterpolateDepth(int side, double n) const;
    virtual double GetHeadMargin() const;
    // Every field of the record from the source, the picture as a copy of
    // its own; the bitting stays as it was.
    virtual void CopyFrom(const CKey& source);
    virtual double GetBladeLength() const;
    // The labels the key-data command writes as characters, in its order (an
    // unlabelled depth goes out as its number and is not among them).
    virtual QString CommandLabels() const;
    virtual void SetCode(const QString& text);
    // Whether the bitting entry takes ch at a place of its text: a label of
    // one of the key's depths, or a mark of a place left uncut ("_", or "X"
    // as the drawing marks it). Any other character would be read as no
    // depth while it shows one.
    virtual bool TakesBittingCharacter(int position, QChar ch) const;
    // The bitting as the entry shows it, the text SetCode reads back: each
    // cut's label, "_" for a cut whose depth number is none or no whole
    // depth of the table.
    virtual QString BittingText() const;
    virtual QString GetCode() const;
    virtual QString ConvertDecodedCode(const QString& text) const;
    virtual bool CanCutWithCutter(double diameter) const;
    virtual QString TranslateKeyCode(const QString& code) const;
    // The bitting text of a key code the key can take whole: blanks around
    // the code dropped, a depth label for every cut its form covers (one
    // pair of cuts per code character) and nothing else; empty otherwise.
    QString KeyCodeBitting(const QString& code) const;
    virtual bool HasSecondStep() const;

    // Drawing; rectangles are in pixels, x in mm or in units as named.
    virtual void Draw(CInterfaceDC& dc, int left, int top, int right, int bottom);
    virtual void DrawThumbnail(CInterfaceDC& dc, int left, int top, int right, int bottom);
    virtual void DrawCaption(CInterfaceDC& dc, int left, int top, int right, int bottom);
    // Draw leaves this band of pixels free below the frame.
    static constexpr int kFrameFoot = 30;
    // Draw's parts besides the caption: the frame, and the key's figure
    // (depth lines, blade, stop marks, cut texts) about the origin it sets.
    void DrawFrame(CInterfaceDC& dc, int left, int top, int right, int bottom);
    void DrawFigure(CInterfaceDC& dc, int left, int top, int right, int bottom);
    virtual void DrawBlade(CInterfaceDC& dc);
    virtual void DrawStopMarks(CInterfaceDC& dc);
    virtual void DrawDepthLines(CInterfaceDC& dc);
    virtual bool DrawCutPath(CInterfaceDC& dc);
    virtual void DrawInfo(CInterfaceDC& dc, int left, int top, int right, int bottom);
    virtual void DrawDimensions(CInterfaceDC& dc, int index, double n, double xMm, int side);
    virtual void DrawCutLabel(CInterfaceDC& dc, int index, double n, int xUnits, int side);
    virtual void DrawDepthRuler(CInterfaceDC& dc, double xMm, int side);
    virtual void DrawDepthScale(CInterfaceDC& dc, int xUnits, int side);

protected:
    // The label of a whole depth number among the first depths of the
    // table; "_" for none.
    QChar BittingLabel(double n, int depths) const;
};
