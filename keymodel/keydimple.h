#pragma once
// Type 6, "Dimple": conical dimples drilled into the face of the blade in up
// to five rows. The rows replace the base class's cuts, depths and bitting.

#include "keymodel/key.h"

class CKeyDimple : public CKey {
public:
    static constexpr int kMaxRows = 5;
    static constexpr int kMaxDimples = 20;
    static constexpr int kMaxRowDepths = 20;

    template <typename T>
    using PerDimple = std::array<std::array<T, kMaxDimples>, kMaxRows>;

    CKeyDimple();
    ~CKeyDimple() override;

    int32_t m_nRowCount = 0;
    std::array<double, kMaxRows> m_dRowY{};  // from the side A edge
    std::array<int32_t, kMaxRows> m_nDimpleCount{};
    PerDimple<double> m_dDimplePos{};
    PerDimple<double> m_dDimpleDiameter{};
    PerDimple<double> m_dDimpleLength{};  // 0 = round
    std::array<int32_t, kMaxRows> m_nRowDepthCount{};
    std::array<std::array<double, kMaxRowDepths>, kMaxRows> m_dRowDepth{};
    std::array<std::array<char16_t, kMaxRowDepths>, kMaxRows> m_szRowLabels{};  // 0 = none
    // Depth number of each dimple, 1-based, 0 = no dimple; stored in the
    // file, unlike the base bitting. A new key holds 49 + index, above every
    // depth count, so nothing is cut until a code is set.
    PerDimple<double> m_dDimpleBitting;

    // The record, then the dimple block.
    void Serialize(CKeyArchive& ar) override;

    // The position names a dimple in the code text, where rows are joined
    // by one separator; the separator belongs to the row after it.
    char16_t GetDepthLabel(int position, int index) const override;
    QString FormatDepth(double n) const override;
    bool IsDepthDefined(int position, int index) const override;
    // The base copy, then the dimple data when the source is a dimple key.
    void CopyFrom(const CKey& source) override;
    double GetBladeLength() const override;
    // Its command writes the labels' codes as numbers.
    QString CommandLabels() const override;
    // "-" moves to the next row; every other character is one dimple.
    void SetCode(const QString& text) override;
    bool TakesBittingCharacter(int position, QChar ch) const override;
    QString BittingText() const override;
    QString GetCode() const override;

    void DrawBlade(CInterfaceDC& dc) override;
    // Makes its own depth passes. False, and nothing drawn, when the pass
    // step is not above 0.
    bool DrawCutPath(CInterfaceDC& dc) override;

    // Rows and counts as far as the arrays reach.
    int Rows() const;
    int Dimples(int row) const;
    int RowDepths(int row) const;

private:
    // The row of a code position, or -1 beyond the last row.
    int RowOfPosition(int position) const;
};
