// Head icon, fight power digits and the buff grid of the duel HP pages.

#include "interface/arena/DuelBars.h"

#include <cstdio>

#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/NewCreateRolePage.h"
#include "scene/Buffer.h"
#include "scene/Player.h"
#include "scene/Shape.h"
#include "vxFormat/vxFormat.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace duelbars {

// Helpers that prepare, draw and start a one-against-one fight. The functions keep no state
// between calls: results go back through return values and out pointers. DrawPower and DrawBuffs
// take their positions from DigitRect and BuffRect, so placement can be changed or asked for apart
// from drawing. StartFighter is the entry for the fight itself: it restores the main player
// through StandUp, names him as the enemy and only then starts the script that FighterScript
// picks.
bool CreatePage(vx::ui::Dialog* pPage, const char* pszFile, vx::ui::TypeFont** ppFont)
{
    if (!pPage->vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    if (vx::ui::Window* p = pPage->GetControl(2000)) {
        p->SetCanBeActive(false);
    }
    *ppFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    return true;
}

bool HeadIcon(int nOcc, int* pSet, int* pIcon)
{
    CInterface* t = gm::GetInterface();
    CNewCreateRolePage* pRoles = t ? t->GetNewCreateRolePage() : nullptr;
    if (!pRoles) {
        return false;
    }
    CNewCreateRolePage::tagNewRoleInfo info;
    pRoles->GetModelInfo(nOcc, info);
    // A negative nOcc after the lookup is taken as no entry, and it is tested before either output
    // is written.
    if (info.nOcc < 0) {
        return false;
    }
    // The round head picture: columns CIRHEADIMAGESET and CIRHEADICON.
    *pSet = info.nIcons[18];
    *pIcon = info.nIcons[19];
    return true;
}

RECTF DigitRect(const RECTF& rc, int i)
{
    // The width loses its fraction before the scaling: 20.6 counts as 20, the step is 17, and
    // digit 2 stands 34 to the right.
    const float fStep = static_cast<float>(static_cast<int>(hud::Width(rc))) * 0.85f;
    return hud::Moved(rc, fStep * static_cast<float>(i), 0.0f);
}

RECTF BuffRect(const RECTF& rcAnchor, int n)
{
    // Column and row come from the remainder and quotient by 5: buff 7 is column 2, row 1, so x is
    // left + 76 and y is bottom - 38.
    const float x = rcAnchor.left + 38.0f * static_cast<float>(n % 5);
    const float y = rcAnchor.bottom - 38.0f * static_cast<float>(n / 5);
    return RECTF {x, x + 32.0f, y - 32.0f, y};
}

int DrawPower(const RECTF& rc, int nPower)
{
    char sz[16];
    vx::format::Format(sz, sizeof(sz), "%d", nPower);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    int nDrawn = 0;
    pUI->DrawIconBegin(5, false);
    // The index counts characters, not digits: for -45 the sign draws nothing but keeps slot 0, 4
    // and 5 take slots 1 and 2, and the answer is 2.
    for (int i = 0; sz[i] != '\0'; ++i) {
        if (sz[i] < '0' || sz[i] > '9') {
            continue;
        }
        const RECTF at = DigitRect(rc, i);
        pUI->DrawIcon(&at, 0xFFFFFFFFu, 50u + static_cast<unsigned int>(sz[i] - '0'));
        ++nDrawn;
    }
    pUI->DrawIconEnd();
    return nDrawn;
}

void BuffTimeText(int nLeftMs, char* pOut, size_t nSize)
{
    // Both divisions drop the remainder: 59,999 ms prints 59, while 60,000 and 119,999 ms both
    // print 1m.
    if (nLeftMs < 60000) {
        vx::format::Format(pOut, nSize, "%d", nLeftMs / 1000);
    } else {
        vx::format::Format(pOut, nSize, "%dm", nLeftMs / 60000);
    }
}

int DrawBuffs(CShape* pShape, const RECTF& rcAnchor, vx::ui::TypeFont* pFont)
{
    if (!pShape) {
        return 0;
    }
    const uint32_t dwNow = vx::time::GetCurTime();
    int n = 0;
    // The child map is walked in place: nothing changes it while a page draws.
    for (const auto& entry : pShape->GetChildMap()) {
        CGameObject* pChild = entry.second;
        if (!pChild || pChild->GetGameObjectProperty()->nType != TYPE_BUFFER) {
            continue;
        }
        // The type test above is what this unchecked cast relies on; keep the two together.
        auto* pBuffer = static_cast<CBuffer*>(pChild);
        // A buff without an image set does not advance n, so it leaves no gap in the grid.
        if (pBuffer->GetImageSetId() == 0) {
            continue;
        }
        const RECTF rcIcon = BuffRect(rcAnchor, n);
        hud::Icon(pBuffer->GetImageSetId(), pBuffer->GetIconId(), rcIcon);
        if (pFont) {
            // The cast makes an end time already passed negative: added at 1,000, lasting 5,000
            // and read at 6,500 gives -500, which prints as 0.
            const int nLeft = static_cast<int>(pBuffer->GetBufferAddTime() + pBuffer->GetBufferLastTime() - dwNow);
            char sz[16];
            BuffTimeText(nLeft, sz, sizeof(sz));
            const RECTF rcUpper {rcIcon.left, rcIcon.right, (rcIcon.top + rcIcon.bottom) / 2.0f, rcIcon.bottom};
            pFont->BeginRenderText();
            pFont->RenderText(rcUpper, sz, 0xFFD8CAB4u, 0xFF000000u, 1.0f, 0.7f);
            pFont->EndRenderText();
        }
        ++n;
    }
    return n;
}

float BarWidth(float fWidth, uint32_t dwValue, uint32_t dwMax)
{
    if (dwMax == 0) {
        return 0.0f;
    }
    // Dividing as floats keeps the fraction: width 150 at 30 of 120 gives 37.5. A value above the
    // maximum is held to the full width.
    const float f = fWidth * static_cast<float>(dwValue) / static_cast<float>(dwMax);
    return f > fWidth ? fWidth : f;
}

void SetBarNumbers(vx::ui::Window* pControl, uint32_t dwValue, uint32_t dwMax)
{
    char sz[48];
    vx::format::Format(sz, sizeof(sz), "%d|%d", static_cast<int>(dwValue), static_cast<int>(dwMax));
    hud::SetText(pControl, sz);
}

const char* FighterScript(uint32_t dwOcc)
{
    switch (dwOcc) {
    case 1:
    case 3: return "monster_lua/ArenaSoldier.lua";
    case 2:
    case 4: return "monster_lua/ArenaMaster.lua";
    default: return nullptr;
    }
}

void StandUp(CShape* pShape)
{
    if (!pShape) {
        return;
    }
    // Read before HP is refilled, since afterwards a fallen fighter can no longer be told from a
    // standing one.
    const bool bFallen = pShape->GetHP() == 0;
    pShape->CancelHardStraight();
    pShape->BeginCannotMove(0);
    pShape->BeginCannotUseSkill(0);
    pShape->SetHP(pShape->GetMaxHP());
    pShape->SetMP(pShape->GetMaxMP());
    if (bFallen) {
        pShape->PlayActionImmediately("s000", -1, true);
    }
}

// With either fighter missing nothing happens at all, so the main player is not restored either.
void StartFighter(CPlayer* pFighter, CPlayer* pMain)
{
    if (!pFighter || !pMain) {
        return;
    }
    // A player who fell in the scene's last duel starts this one on his feet.
    StandUp(pMain);
    // The enemy first: the script's first update finds its target.
    pFighter->m_nEnemyID = static_cast<int>(pMain->GetID());
    if (const char* pszScript = FighterScript(pFighter->GetOcupation())) {
        pFighter->StartScript(pszScript, true);
    }
}

}  // namespace duelbars
