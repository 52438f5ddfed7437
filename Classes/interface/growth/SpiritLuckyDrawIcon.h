#pragma once
// The lucky-draw icon the spirit pages show.

struct tagSpiritLuckyDrawIcon {
    void Set(bool bShowIcon, int nSet, int nIconID, float fIconScale)
    {
        bShow = bShowIcon;
        nImageSet = nSet;
        nIcon = nIconID;
        fScale = fIconScale;
    }
    bool bShow = false;
    int nImageSet = 0;
    int nIcon = 0;
    float fScale = 1.0f;
};
