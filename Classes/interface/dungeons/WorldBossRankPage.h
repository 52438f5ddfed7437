#pragma once
// The world boss damage ranking (page-table slot 89, layout
// "worldbossrankpage.xml"): an overlay of ten fixed lines, each a share bar,
// "number  name" and "damage(share%)"; the main player's line is highlighted.
// The script feeds it one line at a time; drawing allocates nothing.

#include <cstddef>
#include <string>

#include "vxUI/vxDialog.h"

class CWorldBossRankPage : public vx::ui::Dialog {
public:
    // One ranking line; player id 0 is an empty line.
    struct HurtInfo {
        int nPlayerID = 0;
        std::string strName;
        int nHurt = 0;
        float fShare = 0.0f;
        int nNumber = 0;
    };
    static constexpr int kLines = 10;

    bool Create(const char* pszFile) override;
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override {}

    // Line count, place (1-10), player id, name, damage, display number and
    // share. Lines after the count are emptied; a place outside 1-10 is ignored.
    void AddHurtInfo(int nCount, int nPlace, int nPlayerID, const char* pszName, int nHurt, int nNumber,
                     float fShare);
    // The damage column of a line: "damage(share%)", the share at most 100.
    static void HurtText(const HurtInfo& h, char* pszOut, size_t nSize);
    // Empties all ten lines.
    void ClearData();

    HurtInfo m_lines[kLines];

private:
    vx::ui::Window* m_pBar = nullptr;
    vx::ui::Window* m_pName = nullptr;
    vx::ui::Window* m_pHurt = nullptr;
    // Line pitch, taken from the name column the first time the page draws.
    float m_fLineHeight = -1.0f;
};
