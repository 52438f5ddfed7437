// The 2D overlay over an actor's head: debug lines, the talk bubble, the
// free-use button, the name block (name, occupation title, union, VIP icon,
// NPC prompt) and the HP bar.

#include <algorithm>
#include <cmath>

#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/growth/TitlePage.h"
#include "interface/social/CreateGameUnionPage.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Shape.h"
#include "scene/Skill.h"
#include "vxFormat/vxFormat.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxTextEx.h"
#include "vxUI/vxUIManager.h"

namespace {

// Gives the width or height of an icon, or zero when the set is missing, so layout sums built on
// it simply lose that part.
float IconSize(unsigned int nSet, unsigned int nIcon, bool bWidth)
{
    vx::ui::ImageSet* pSet = vx::ui::Manager::GetInstance()->GetImageSet(nSet);
    if (!pSet) {
        return 0.0f;
    }
    RECTF rc{0, 0, 0, 0};
    pSet->GetIconRect(static_cast<unsigned short>(nIcon), &rc);
    return bWidth ? rc.right - rc.left : rc.bottom - rc.top;
}

bool PageShown(int nSlot)
{
    CInterface* pInterface = gm::GetInterface();
    vx::ui::Dialog* pPage = pInterface ? pInterface->GetPage(nSlot) : nullptr;
    return pPage && pPage->IsVisible();
}

// One formatted line of a language text; the plain name when the text is missing or does not fit.
template <typename... Args>
void FormatLine(char* out, size_t n, int nTextID, const char* pszFallback, Args... args)
{
    const char* pszFormat = vx::language::GetStringByID(nTextID);
    if (!pszFormat || !*pszFormat || vx::format::Format(out, n, pszFormat, args...) < 0) {
        // The name goes in as an argument and not as the format, so a percent sign in it is
        // printed as it stands.
        vx::format::Format(out, n, "%s", pszFallback);
    }
}

// The worn title's record with an icon to draw, or null.
const CTitlePage::tagTitleInfo* WornTitle(CPlayer* pPlayer)
{
    CInterface* pInterface = gm::GetInterface();
    CTitlePage* pTitlePage = pInterface ? pInterface->GetTitlePage() : nullptr;
    const CTitlePage::tagTitleInfo* pTitle =
        pTitlePage ? pTitlePage->GetTitleInfoByTitleOriname(pPlayer->GetCurTitle().szTitle) : nullptr;
    // Callers cast both ids to unsigned, so negative ones have to be turned away here.
    return pTitle && !pTitle->strName.empty() && pTitle->nImageSetID >= 0 && pTitle->nIconID >= 0 ? pTitle : nullptr;
}

}  // namespace

// Draws from the head anchor outwards: debug lines, bubble, button, name block, HP bar.
// NamePlateBoxAt works out the same layout without drawing, so a change to a position, scale or
// condition of the name block or the bar has to be made in both.
void CShape::Display2DContent()
{
    CGameObject::Display2DContent();
    if (!CheckVisible() || !m_bShow2DContent || !m_bInFrustum) {
        return;
    }
    GameManager* pManager = GameManager::GetInstance();
    CPlayer* pMain = GetMainPlayer();
    const int nType = GetType();
    // Other players' overlays are hidden while a talk is on in the main loop. The return comes
    // before Begin2DRender, so there is no 2D pass to close.
    if (nType == TYPE_PLAYER && this != pMain && pManager->getTalkState() != 0 &&
        pManager->GetGameState() == E_MAINLOOP) {
        return;
    }
    kmMat4 mat;
    kmVec3 vHead{GetPosX(), GetPosY(), GetPosZ()};
    CalculateAttachPoint(attach_point_head, mat, vHead);
    kmVec2 head{0.0f, 0.0f};
    pManager->Coordinate3DTo2D(vHead, head);
    // Each return below this call has to go through End2DRender, as the early one for the game
    // states does.
    pManager->Begin2DRender();
    vx::ui::Manager* ui = vx::ui::Manager::GetInstance();
    vx::ui::TypeFont* pFont = ui->GetTypeFont(0);
    // The font may be null. The height is then zero, and the blocks that write text check pFont
    // themselves.
    const float fh = pFont ? static_cast<float>(pFont->GetFontSize()) : 0.0f;

    // Debug lines.
    if (pFont && (g_showModelInfo || g_showBattleInfo)) {
        kmVec2 p{0.0f, 0.0f};
        pManager->Coordinate3DTo2D(kmVec3{m_rcShape.left, m_rcShape.top, 20.0f}, p);
        float y = p.y;
        char sz[160];
        pFont->BeginRenderText();
        auto line = [&](uint32_t dwColor) {
            // y moves before the text is drawn, so each line lands 0.6 of the font height from the
            // last and the first already stands clear of the rectangle's corner.
            y = std::floor(y - 0.6f * fh);
            pFont->RenderText(p.x, y, sz, dwColor, 0.6f);
        };
        // Model info wins when both switches are on; the battle lines are drawn only without it.
        if (g_showModelInfo) {
            // The skill's own value is added only while that skill is running.
            const int nHard = GetHardStraight() + (m_pCurSkill && IsSkillRunning()
                                                        ? m_pCurSkill->GetSkillInfo().nHardStraight
                                                        : 0);
            if (nType == TYPE_MONSTER) {
                vx::format::Format(sz, sizeof(sz), "ObjType:%d ObjID:%d MonsterIndex[%d] # [hardNum]=[%d]", nType,
                                   static_cast<int>(GetID()), static_cast<CMonster*>(this)->GetMonsterID(), nHard);
            } else {
                vx::format::Format(sz, sizeof(sz), "ObjType:%d ObjID:%d # [hardNum]=[%d]", nType,
                                   static_cast<int>(GetID()), nHard);
            }
            line(0xFF00FF00u);
            vx::format::Format(sz, sizeof(sz), "ModelFaceNum:%d", GetFaceNum());
            line(0xFF00FF00u);
            vx::format::Format(sz, sizeof(sz), "%s", m_strHeadFace.c_str());
            line(0xFFFFFF00u);
        } else {
            vx::format::Format(sz, sizeof(sz), "Attack:[%d]", static_cast<int>(GetFinalAttack()));
            line(0xFF00FF00u);
            vx::format::Format(sz, sizeof(sz), "Defense:[%d]", static_cast<int>(GetFinalDefense()));
            line(0xFF00FF00u);
            vx::format::Format(sz, sizeof(sz), "HP:[%d] MaxHP[%d]", static_cast<int>(GetHP()),
                               static_cast<int>(GetFinalHP()));
            line(0xFF00FF00u);
            vx::format::Format(sz, sizeof(sz), "ShanBi[%d] MingZhong:[%d]", static_cast<int>(GetFinalShanBi()),
                               static_cast<int>(GetFinalHit()));
            line(0xFF00FF00u);
            vx::format::Format(sz, sizeof(sz), "BaoJI[%d] KangBaoJI:[%d]", static_cast<int>(GetFinalBaoJi()),
                               static_cast<int>(GetFinalKangBaoJi()));
            line(0xFF00FF00u);
            vx::format::Format(sz, sizeof(sz), "BaoJIAdd[%d] BaoJIDef:[%d]", static_cast<int>(GetFinalBaoJiHurt()),
                               static_cast<int>(GetFinalBaoJiDef()));
            line(0xFF00FF00u);
            vx::format::Format(sz, sizeof(sz), "PosXY[%.2f,%.2f]", GetPosX(), GetPosY());
            line(0xFF00FF00u);
            vx::format::Format(sz, sizeof(sz), "Camp:%d", GetCamp());
            line(0xFF00FF00u);
            if (m_nFirstEnemyKind != 0 || m_dwFirstEnemyID != 0) {
                vx::format::Format(sz, sizeof(sz), "FirstEnemy:%d %d", m_nFirstEnemyKind,
                                   static_cast<int>(m_dwFirstEnemyID));
                line(0xFF00FF00u);
            }
        }
        pFont->EndRenderText();
    }

    // Talk bubble, half a unit above the head.
    if (!m_strTalk.empty() && m_pTalkLabel && vx::time::GetCurTime() - m_dwTalkStart < m_dwTalkLength) {
        kmVec2 b{0.0f, 0.0f};
        pManager->Coordinate3DTo2D(kmVec3{vHead.x, vHead.y + 0.5f, vHead.z}, b);
        // The box is the text plus the border on both sides and 5 spare units: a text width of 100
        // with a border of 8 gives 121. It is then centred on the projected point.
        const float w = static_cast<float>(m_nTalkWidth + 2 * m_pTalkLabel->GetBorderWidth() + 5);
        const float h = static_cast<float>(m_nTalkHeight + 2 * m_pTalkLabel->GetBorderHeight() + 5);
        RECTF rc{b.x - w / 2.0f, b.x - w / 2.0f + w, b.y, b.y + h};
        m_pTalkLabel->SetRect(&rc);
        m_pTalkLabel->SetTextColor(m_dwTalkColor, m_dwTalkColor, 0);
        m_pTalkLabel->Render();
        ui->DrawIconBegin(0, false);
        ui->DrawIcon(b.x - 10.0f, b.y - 10.0f, 0xFFFFFFFFu, 70);
        ui->DrawIconEnd();
    }

    // Free-use button, pulsing.
    if (m_bShowFreeUseBtn) {
        RECTF rc = m_rcFreeUseBtn;
        // In one half of the pulse the button grows by a twelfth on each side: a width of 120
        // becomes 140. The change is made on a copy, so m_rcFreeUseBtn keeps its size and the
        // growth does not add up.
        if (!m_bFreeUseBtnPulse) {
            const int w = static_cast<int>(rc.right - rc.left) / 12;
            const int h = static_cast<int>(rc.bottom - rc.top) / 12;
            rc = RECTF{rc.left - w, rc.right + w, rc.top - h, rc.bottom + h};
        }
        ui->DrawIconBegin(0, false);
        ui->DrawIcon(&rc, 0xFFFFFFFFu, 12);
        ui->DrawIconEnd();
        const uint32_t dwNow = vx::time::GetCurTime();
        // The phase flips after more than 250 ms and only when the button is drawn, so the pulse
        // rests while the overlay is hidden.
        if (dwNow - m_dwFreeUseBtnPulse > 250) {
            m_bFreeUseBtnPulse = !m_bFreeUseBtnPulse;
            m_dwFreeUseBtnPulse = dwNow;
        }
    }

    const int nState = pManager->GetGameState();
    // In these game states the bubble and the button above are still drawn, but no name block or
    // HP bar.
    if (nState == 0 || nState == 1 || nState == 2 || nState == 5 || nState == 6) {
        pManager->End2DRender();
        return;
    }
    CScene* pScene = GetCurrentScene();
    const int nFight = pScene ? pScene->isfightmap : 0;
    // OverlayBox repeats this anchor. If the two differed, the overlap test would measure a box
    // other than the one drawn.
    const float ax = head.x + (m_rcShape.right - m_rcShape.left) / 2.0f;
    float ay = head.y + (m_rcShape.bottom - m_rcShape.top);
    // Another player's plate that would run into the main player's stands above it.
    if (nType == TYPE_PLAYER && pMain && this != pMain && m_bShowName && pFont) {
        // The main player's box comes from the scene's pass, worked out once a frame.
        float l = 0, r = 0, lo = 0, hi = 0;
        // The four values are left, right, low and high, the order in which NamePlateBox fills
        // them.
        float m[4] = {0, 0, 0, 0};
        const bool bMain = pScene && pScene->In2DPass() ? pScene->MainPlateBoxOfPass(m)
                                                        : pMain->NamePlateBox(&m[0], &m[1], &m[2], &m[3]);
        // The boxes must overlap on both axes. The comparisons are strict, so plates that only
        // touch stay where they are.
        if (bMain && NamePlateBoxAt(ax, ay, &l, &r, &lo, &hi) && l < m[1] && m[0] < r && lo < m[3] && m[2] < hi) {
            // Moves the plate so that its low edge ends 2 units past the main player's high edge.
            // With a high edge of 340 and lo and ay both at 310, ay becomes 342. Everything below
            // is placed from the moved ay.
            ay += m[3] - lo + 2.0f;
        }
    }
    float y = ay;
    // The bar is drawn last, but whether it will be drawn must be known now, because the worn
    // title's icon appears only without it.
    bool bHpBarLater = nFight == 1 && m_bShowHpBar && CheckVisible();
    if (m_bShowName && pFont) {
        // Names are drawn as plain text: formatted into a fixed buffer, never parsed as markup.
        char szLine[160];
        bool bOcc = false;
        if (nType == TYPE_PLAYER) {
            CPlayer* pPlayer = static_cast<CPlayer*>(this);
            // The language text receives the level and then the name, so its placeholders have to
            // match that order and those types.
            FormatLine(szLine, sizeof(szLine), 72, GetName(), GetLevel(), GetName());
            const char* pszUnion = pPlayer->GetUnionName();
            const bool bUnion = pPlayer->GetUnionID() >= 1 && pszUnion && *pszUnion;
            const bool bAlly = nFight == 1 && pMain && GetID() != pMain->GetID() && GetCamp() == pMain->GetCamp();
            // Being an ally on a fight map comes before belonging to a union. The main player
            // keeps the default colour, since both tests leave him out.
            uint32_t dwColor = 0xFF10E600u;
            if (bAlly) {
                dwColor = 0xFF0096FFu;
            } else if (bUnion && this != pMain) {
                dwColor = 0xFFE6DDD4u;
            }
            const float wLine = pFont->GetWidthFromString(szLine);
            pFont->BeginRenderText();
            pFont->RenderText(ax - wLine / 2.0f, ay, szLine, dwColor, 0xFF000000u, 1.0f, 1.0f);
            const char* pszOcc = pPlayer->GetFinalOccName();
            bOcc = pPlayer->GetProQuealif() != 0 && pszOcc && *pszOcc;
            if (bOcc) {
                const float w = pFont->GetWidthFromString(pszOcc);
                pFont->RenderText(ax - w / 2.0f, ay + fh, pszOcc, 0xFFE69D00u, 0xFF000000u, 1.0f, 1.0f);
            }
            // The union line needs isfightmap to be 0 and the HP bar needs 1, so the two do not
            // appear together.
            if (bUnion && nFight == 0) {
                char szUnion[200];
                FormatLine(szUnion, sizeof(szUnion), 39801, pszUnion, pszUnion);
                const float ux = ax - pFont->GetWidthFromString(pszUnion) / 2.0f;
                const float uy = ay + (bOcc ? 2.0f * fh : fh);
                // The outline is the same text drawn four times in black, one unit off in each
                // direction. The coloured text must follow, or the black copies would cover it.
                const float d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& o : d) {
                    pFont->RenderText(ux + o[0], uy + o[1], szUnion, 0xFF000000u, 0.9f);
                }
                pFont->RenderText(ux, uy, szUnion, 0xFFFFF136u, 0xFFFFF136u, 0xFFFFB936u, 0xFFFFB936u, 0.9f);
                // The text batch is closed before the badge opens an icon batch. The else branch
                // closes it for players without a union line, so it ends once either way.
                pFont->EndRenderText();
                // The union badge ends where the union line begins.
                CInterface* pInterface = pManager->GetInterface();
                CCreateGameUnionPage* pUnionPage = pInterface ? pInterface->GetCreateGameUnionPage() : nullptr;
                uint32_t nSet = 0;
                uint32_t nIcon = 0;
                const int nLogo = pPlayer->GetUnionInfo().nLogo;
                // The sign is checked before the cast, because a negative logo would turn into a
                // huge unsigned index.
                if (pUnionPage && nLogo >= 0 &&
                    pUnionPage->GetGameUnionIconInfoSmall(static_cast<uint32_t>(nLogo), nSet, nIcon)) {
                    ui->DrawIconBegin(static_cast<int>(nSet), false);
                    // The badge is shifted left by its own width, so its right edge meets ux
                    // whatever size the icon has.
                    ui->DrawIcon(ux - IconSize(nSet, nIcon, true), uy, 0xFFFFFFFFu, nIcon);
                    ui->DrawIconEnd();
                }
            } else {
                pFont->EndRenderText();
            }
            const int nVip = static_cast<int>(pPlayer->GetVipLevel());
            if (nVip >= 1 && nVip <= 15) {
                // Levels 1 to 12 use the icon of the same number, and 13 to 15 continue at 36 to
                // 38. NamePlateBoxAt uses the same mapping to measure the icon.
                const unsigned int nIcon = static_cast<unsigned int>(nVip <= 12 ? nVip : nVip + 23);
                ui->DrawIconBegin(25, false);
                ui->DrawIcon(ax + wLine / 2.0f, ay, 0xFFFFFFFFu, nIcon);
                ui->DrawIconEnd();
            }
        } else if (nType == TYPE_MONSTER) {
            vx::format::Format(szLine, sizeof(szLine), "%s", GetName());
            const float w = pFont->GetWidthFromString(szLine);
            pFont->BeginRenderText();
            if (!IsNameOnHead()) {
                // The width was measured at scale 1, so it is multiplied by the name scale to keep
                // the drawn text centred.
                const float s = GetNameScale();
                pFont->RenderText(ax - w * s / 2.0f, ay, szLine, GetNameColor(), 0xFF000000u, 1.0f, s);
            } else {
                // A name on the head has a fixed scale of 0.8 and stands 100 units from the
                // anchor; GetNameScale and GetNameColor are not used for it.
                const float w8 = std::floor(0.8f * w);
                pFont->RenderText(ax - w8 / 2.0f, ay + 100.0f, szLine, 0xFFE69D00u, 0xFF000000u, 1.0f, 0.8f);
            }
            pFont->EndRenderText();
            // Take-up arrow over the monster a guide points at, bobbing every 400 ms.
            int nArrowText = 0;
            const CMonster* pMonster = dynamic_cast<const CMonster*>(this);  // some kind-2 actors are not CMonster
            if (pMonster && pManager->GetIsShowTakeUpGoodsInScene(nArrowText, pMonster->GetOrigname())) {
                // The arrow starts beyond the name line, wherever that line was put, so the two do
                // not overlap.
                const float y0 = IsNameOnHead() ? ay + 100.0f + fh : ay + fh + 5.0f;
                const float b = vx::time::GetCurTime() % 800 < 400 ? -8.0f : 0.0f;
                const float wIcon = IconSize(0, 77, true);
                ui->DrawIconBegin(0, false);
                ui->DrawIcon(ax - IconSize(0, 77, false) / 2.0f, y0 + b, 0xFFFFFFFFu, 77);
                ui->DrawIconEnd();
                const char* pszText = vx::language::GetStringByID(nArrowText);
                if (pszText && *pszText) {
                    // The panel fits the text at scale 1.2, with 40 units of margin at each side
                    // and 20 above and below. A text 100 wide gives 200. The offsets of 40 and 20
                    // in the RenderTextEx call must match these margins.
                    const float Wf = pFont->GetWidthFromString(pszText) * 1.2f + 80.0f;
                    const float Hf = fh * 1.2f + 40.0f;
                    const float yf = y0 + wIcon + b;
                    vx::ui::Static::DrawImageBegin(0);
                    vx::ui::Static::DrawImage(RECTF{ax - Wf / 2.0f, ax + Wf / 2.0f, yf, yf + Hf}, "StaticNormal7", false,
                                              0xFFFFFFFFu);
                    vx::ui::Static::DrawImageEnd();
                    pFont->BeginRenderText();
                    pFont->RenderTextEx(ax - Wf / 2.0f + 40.0f, yf + 20.0f, pszText, 0xFF00CCFFu, 1.2f);
                    pFont->EndRenderText();
                }
            }
            // NPC prompt while the main player stands close and no talk page covers it.
            if (GetMonsterKind() == 0 && GetShowOutLine() && pMain && !IsNameOnHead() &&
                pManager->getTalkState() == 0 && !PageShown(23) && !PageShown(45)) {
                const float dx = pMain->GetPosX() - GetPosX();
                const float dy = pMain->GetPosY() - GetPosY();
                // The distance is taken in scene units on x and y, not on the screen, so the
                // camera does not affect when the prompt appears.
                if (std::sqrt(dx * dx + dy * dy) < 1.5f) {
                    const float W = w + 5.0f;
                    ui->DrawIconBegin(0, false);
                    // The prompt is 101 wide and ends at the left edge of the name, 2.5 units
                    // clear of the text because W includes 5 spare units.
                    ui->DrawIconFlip(ax - W / 2.0f - 101.0f, ay + fh, 101.0f, 44.0f, 0xFFFFFFFFu, 194, true, true);
                    ui->DrawIconEnd();
                }
            }
        } else {
            vx::format::Format(szLine, sizeof(szLine), "%s", GetName());
            const float W = pFont->GetWidthFromString(szLine) + 5.0f;
            pFont->BeginRenderText();
            pFont->RenderText(ax - W / 2.0f, ay, szLine, 0xFFE69D00u, 0xFF000000u, 1.0f, 1.0f);
            pFont->EndRenderText();
        }
        // Only the name and occupation lines move y. With ay 300 and a font height of 20, y is 340
        // with an occupation and 320 without. The HP bar starts there.
        y = ay + fh + (bOcc ? fh : 0.0f);
        // The worn title's icon where no HP bar stands.
        if (nType == TYPE_PLAYER && !bHpBarLater) {
            if (const CTitlePage::tagTitleInfo* pTitle = WornTitle(static_cast<CPlayer*>(this))) {
                const unsigned int nSet = static_cast<unsigned int>(pTitle->nImageSetID);
                const unsigned int nIcon = static_cast<unsigned int>(pTitle->nIconID);
                const float w = IconSize(nSet, nIcon, true) * 1.2f;
                ui->DrawIconBegin(static_cast<int>(nSet), false);
                // Outside fight maps one more line is left free for the union name, whether or not
                // the player has one. With y 340 and a font height of 20 the icon stands at 355.
                ui->DrawIcon(ax - w / 2.0f, y + (nFight == 0 ? fh : 0.0f) - 5.0f, 1.2f, 0xFFFFFFFFu, nIcon);
                ui->DrawIconEnd();
            }
        }
    }
    if (bHpBarLater) {
        const float fMax = static_cast<float>(GetMaxHP());
        // A maximum of zero gives an empty bar instead of a division by zero, and HP above the
        // maximum is cut to a full bar.
        float ratio = fMax > 0.0f ? static_cast<float>(GetHP()) / fMax : 0.0f;
        if (ratio > 1.0f) ratio = 1.0f;
        const float x0 = ax - IconSize(0, 4, true) / 2.0f;
        unsigned int nFill = 22;
        // The order of the tests matters: a monster whose id is the main player's plus 200000 gets
        // the main player's fill only if it is not in the same camp, as the camp test comes first.
        if (pMain && GetID() == pMain->GetID()) {
            nFill = 127;
        } else if (pMain && GetCamp() == pMain->GetCamp()) {
            nFill = 23;
        } else if (pMain && nType == TYPE_MONSTER && GetID() == pMain->GetID() + 200000) {
            nFill = 127;
        }
        // Monsters of a kind other than 2 get a bar of half the height; the other actors get the
        // full one.
        const bool bFull = nType != TYPE_MONSTER || GetMonsterKind() == 2;
        ui->DrawIconBegin(0, false);
        if (bFull) {
            ui->DrawIcon(x0, y, m_fHpBar[1], m_fHpBar[3], 0xFFFFFFFFu, 4);
            ui->DrawIcon(x0 + 14.0f, y + 7.0f, m_fHpBar[5] * ratio, m_fHpBar[7], 0xFFFFFFFFu, nFill);
        } else {
            ui->DrawIcon(x0, y, m_fHpBar[1], m_fHpBar[3] * 0.5f, 0xFFFFFFFFu, 4);
            // The fill is inset by 14 at both ends, hence the 28. With a frame 128 wide and a
            // quarter of the HP left, the fill is 25 wide. The vertical inset is halved along with
            // the height.
            ui->DrawIcon(x0 + 14.0f, y + 3.5f, (m_fHpBar[1] - 28.0f) * ratio, m_fHpBar[7] * 0.5f, 0xFFFFFFFFu,
                         nFill);
        }
        ui->DrawIconEnd();
    }
    pManager->End2DRender();
}

// Limited to players who show their name. Display2DContent uses it for the main player's box when
// the scene's pass does not supply one.
bool CShape::NamePlateBox(float* pLeft, float* pRight, float* pLow, float* pHigh)
{
    if (GetType() != TYPE_PLAYER || !m_bShowName) {
        return false;
    }
    return OverlayBox(pLeft, pRight, pLow, pHigh);
}

// Applies the same visibility tests and anchor as Display2DContent. It gives the place before any
// shift away from the main player's plate, and draws nothing.
bool CShape::OverlayBox(float* pLeft, float* pRight, float* pLow, float* pHigh)
{
    if (!CheckVisible() || !m_bShow2DContent || !m_bInFrustum) {
        return false;
    }
    kmMat4 mat;
    kmVec3 vHead{GetPosX(), GetPosY(), GetPosZ()};
    CalculateAttachPoint(attach_point_head, mat, vHead);
    kmVec2 head{0.0f, 0.0f};
    GameManager::GetInstance()->Coordinate3DTo2D(vHead, head);
    return NamePlateBoxAt(head.x + (m_rcShape.right - m_rcShape.left) / 2.0f,
                          head.y + (m_rcShape.bottom - m_rcShape.top), pLeft, pRight, pLow, pHigh);
}

// Measures the name block and HP bar for an anchor chosen by the caller, which lets
// Display2DContent test a place before drawing there. The debug lines, talk bubble, button, union
// badge, take-up arrow and NPC prompt are not part of the box.
bool CShape::NamePlateBoxAt(float ax, float ay, float* pLeft, float* pRight, float* pLow, float* pHigh)
{
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    if (!pFont) {
        return false;
    }
    const int nType = GetType();
    const float fh = static_cast<float>(pFont->GetFontSize());
    CScene* pScene = GetCurrentScene();
    const bool bFight = pScene && pScene->isfightmap == 1;
    const bool bHpBar = bFight && m_bShowHpBar && CheckVisible();
    if (nType != TYPE_PLAYER && !m_bShowName && !bHpBar) {
        return false;
    }
    // A player with a hidden name has no box, even when his HP bar is shown; for other actors the
    // bar alone is enough.
    if (nType == TYPE_PLAYER && !m_bShowName) {
        return false;
    }
    char szLine[160];
    // The box starts as a single point at the anchor, and the parts that are shown widen it from
    // there.
    float left = ax;
    float right = ax;
    float low = ay;
    float high = ay;
    // The running y of the HP bar, as Display2DContent moves it.
    float y = ay;
    if (nType == TYPE_PLAYER) {
        CPlayer* pPlayer = static_cast<CPlayer*>(this);
        FormatLine(szLine, sizeof(szLine), 72, GetName(), GetLevel(), GetName());
        const float w = pFont->GetWidthFromString(szLine);
        left = ax - w / 2.0f;
        right = ax + w / 2.0f;
        const int nVip = static_cast<int>(pPlayer->GetVipLevel());
        if (nVip >= 1 && nVip <= 15) {
            // The icon hangs on the right end of the name line, so the box is no longer symmetric
            // around ax.
            right += IconSize(25, static_cast<unsigned int>(nVip <= 12 ? nVip : nVip + 23), true);
        }
        float lines = 1.0f;
        const char* pszOcc = pPlayer->GetFinalOccName();
        if (pPlayer->GetProQuealif() != 0 && pszOcc && *pszOcc) {
            const float wOcc = pFont->GetWidthFromString(pszOcc);
            // The occupation line may be wider than the name, so it can only push the edges out.
            left = std::min(left, ax - wOcc / 2.0f);
            right = std::max(right, ax + wOcc / 2.0f);
            lines += 1.0f;
        }
        // y is taken before the union line is counted, as in Display2DContent. With ay 300, a font
        // height of 20, an occupation and a union, y is 340 while high becomes 360.
        y = ay + lines * fh;
        const char* pszUnion = pPlayer->GetUnionName();
        if (!bFight && pPlayer->GetUnionID() >= 1 && pszUnion && *pszUnion) {
            lines += 1.0f;
        }
        high = ay + lines * fh;
        // The worn title's icon, drawn where no HP bar stands.
        if (!bHpBar) {
            if (const CTitlePage::tagTitleInfo* pTitle = WornTitle(pPlayer)) {
                const unsigned int nSet = static_cast<unsigned int>(pTitle->nImageSetID);
                const unsigned int nIcon = static_cast<unsigned int>(pTitle->nIconID);
                const float w = IconSize(nSet, nIcon, true) * 1.2f;
                // Must equal the height at which Display2DContent draws the icon, including the
                // line left free outside fight maps.
                const float yTitle = y + (bFight ? 0.0f : fh) - 5.0f;
                left = std::min(left, ax - w / 2.0f);
                right = std::max(right, ax + w / 2.0f);
                low = std::min(low, yTitle);
                // The icon is drawn at scale 1.2, so its height is scaled like its width.
                high = std::max(high, yTitle + IconSize(nSet, nIcon, false) * 1.2f);
            }
        }
    } else if (m_bShowName) {
        vx::format::Format(szLine, sizeof(szLine), "%s", GetName());
        const float w = pFont->GetWidthFromString(szLine);
        if (nType != TYPE_MONSTER) {
            // The 5 spare units are those Display2DContent adds when it centres the names of such
            // actors.
            left = ax - (w + 5.0f) / 2.0f;
            right = ax + (w + 5.0f) / 2.0f;
            high = ay + fh;
        } else if (!IsNameOnHead()) {
            const float fScale = GetNameScale();
            left = ax - w * fScale / 2.0f;
            right = ax + w * fScale / 2.0f;
            high = ay + fh * fScale;
        } else {
            const float w8 = std::floor(0.8f * w);
            left = ax - w8 / 2.0f;
            right = ax + w8 / 2.0f;
            // This name stands away from the anchor, so low moves with it and the gap is not
            // counted in the box. An HP bar pulls low back to y further down.
            low = ay + 100.0f;
            high = low + 0.8f * fh;
        }
        // The bar follows one unscaled font height after the anchor, whatever scale the name has.
        // Without a name, y stays at the anchor.
        y = ay + fh;
    }
    if (bHpBar) {
        // The same choice between full and half height as in the drawing code, so the box ends
        // where the bar does.
        const bool bFull = nType != TYPE_MONSTER || GetMonsterKind() == 2;
        const float x0 = ax - IconSize(0, 4, true) / 2.0f;
        left = std::min(left, x0);
        right = std::max(right, x0 + m_fHpBar[1]);
        low = std::min(low, y);
        high = std::max(high, y + (bFull ? m_fHpBar[3] : m_fHpBar[3] * 0.5f));
    }
    *pLeft = left;
    *pRight = right;
    *pLow = low;
    *pHigh = high;
    // The outputs are written only on this path. After a false return they hold whatever the
    // caller had put in them.
    return true;
}
