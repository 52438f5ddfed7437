#pragma once
// The main player's top bar in fights (page-table slot 15, "namebarpage.xml"):
// portrait, name, level, HP and MP bars whose lost part drains back in eight
// steps, the low-HP flash, the buff row with time left, the escape button with
// its confirmation, the escort progress, the auto-fight mark and the guide
// general of scene 998. Reads the main player every frame; keeps only the
// bars' animation, the cart id, the escape press and the guide state.

#include <cstdint>

#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

class CBuffer;
class CGameObject;
class CShape;

class CNameBarPage : public vx::ui::Dialog {
public:
    // One bar's drain: a drop leaves a trail that shrinks by an eighth of its
    // first width each step; HP also flashes over the old level.
    struct tagBarAnim {
        int32_t nLast = 0;
        int32_t nTrail = 0;
        float fTrailWidth = 0.0f;
        float fTrailWidthStart = 0.0f;
        int32_t nFlashWidth = 0;
        int32_t nFlashAlpha = 0;
        uint32_t dwNextStep = 0;
        float fSteps = 0.0f;
        bool bActive = false;
        // Advances to value v of maximum m (m above 0) on a bar of the width;
        // answers the value drawn (v capped at m).
        int32_t Update(int32_t v, int32_t m, float fWidth, uint32_t dwNow, uint32_t dwStepMs);
        void Reset(int32_t v);
    };

    ~CNameBarPage() override;
    bool Create(const char* pszFile) override;
    void Open() override { m_nGuideGeneral = -1; }
    void Close() override { ShowWindow(false); }
    void Render() override;
    void HandleInput() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;

    // Resets the bars from the main player and the escort from the scene.
    void Rest();
    // The escape itself (script function Escape): back to town.
    void Escape();

    // Text of a buff's time left: "%d" seconds below a minute, else "%dm".
    static void BuffTimeText(int32_t nRemainingMs, char* pszOut, size_t nSize);
    // Slot i of the buff row: 32 x 32, five to a row, further rows 38 higher.
    static RECTF BuffSlot(float fAnchorLeft, float fAnchorBottom, int i);
    // A buff's icon in the rectangle with its time left under it.
    static void DrawBuff(CBuffer* pBuffer, const RECTF& rc, uint32_t dwNow);
    // Draws the owner's buffs that have an icon, walking its children in id
    // order (not copied), buff n at pfnSlot(rcAnchor, n); answers how many.
    using BuffSlotFn = RECTF (*)(const RECTF& rcAnchor, int i);
    static int DrawBuffRow(CGameObject* pOwner, const RECTF& rcAnchor, BuffSlotFn pfnSlot, uint32_t dwNow);

    tagBarAnim m_hp;
    tagBarAnim m_mp;
    bool m_bEscapePressed = false;
    int32_t m_nCartID = 0;
    bool m_bEscort = false;
    int32_t m_nGuideGeneral = -1;
    // Table id of the guide general, looked up in the scene each frame (it may leave it).
    int m_nGuideGeneralID = 0;
    unsigned int m_nGuideGeneralIcon = 0;
    // Buffs drawn in the last frame.
    int m_nBuffsShown = 0;

private:
    void DrawBar(unsigned int nControl, tagBarAnim& anim, int32_t v, int32_t m, unsigned int nFill, bool bHP);
    void DrawBuffs();
    void DrawEscort();
    void DrawGuideGeneral();
    void HeadIcon(int nOcc);

    unsigned int m_hLowHP = 0;
    vx::ui::Manager::tagSequecenAnim m_autoAnim;
    int m_nHeadOcc = -1;
    unsigned int m_nHeadSet = 0;
    unsigned int m_nHeadIcon = 0;
    char m_szText[3][32] = {};

public:
    // Closes the guide general's gauge (the script function CloseHpBar).
    void CloseGuideGeneral() { m_nGuideGeneral = 5; }
    // The revive effect over a mercenary's bar.
    void PlayReviveEffect(int nMercenaryID) { m_nReviveEffectID = nMercenaryID; }
    int m_nReviveEffectID = 0;
};

// Answers of the escape confirmation.
void EscapeOk(void* pParam);
void EscapeCancel(void* pParam);
