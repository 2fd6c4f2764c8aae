// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A frame with a one-line caption inside its edge, used for counters and
// number tiles. The caption is the control's Caption and is drawn in the
// control's font; a disabled label shows it embossed.

#include "controls/TKVFrame.h"

class TKVLabel : public TKVFrame {
public:
    explicit TKVLabel(TComponent* owner = nullptr);

    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);
    TVerticalAlignment VerticalAlignment() const { return m_verticalAlignment; }
    void SetVerticalAlignment(TVerticalAlignment alignment);
    TBiDiMode BiDiMode() const { return m_biDiMode; }
    void SetBiDiMode(TBiDiMode mode);

    // From another label: the frame's values plus alignment, caption and font.
    void Assign(const TComponent* source) override;

    void Paint(TCanvas& canvas) override;

private:
    int TextFlags() const;

    TAlignment m_alignment = TAlignment::taLeftJustify;
    TVerticalAlignment m_verticalAlignment = TVerticalAlignment::taVerticalCenter;
    TBiDiMode m_biDiMode = TBiDiMode::bdLeftToRight;
};
