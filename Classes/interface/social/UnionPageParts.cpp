/*
 * Sends union commands and draws and drives what two pages have in common, as free functions that
 * get the page, its Look and its lists from the caller. SortRecords orders and trims a list and
 * gives its page count, TurnPage moves the 1-based page number within that count, and
 * RenderRecords draws the slice the number selects. Controls from 6200 on are the rows: their
 * rectangles place the records, and TapMemberRow reads a role id back from their texts. A Look has
 * to be loaded before the frame functions draw with it.
 */
#include "interface/social/UnionPageParts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/GameServices.h"
#include "interface/PageHelpers.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/social/PopUp3Page.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"

namespace unionpages {

void Send(uint8_t byParam, size_t nLen)
{
    // One static buffer serves all calls, so it is cleared each time; otherwise bytes of an
    // earlier command could follow the two set here.
    static uint8_t s_buf[552];
    nLen = std::min(nLen, sizeof(s_buf));
    std::memset(s_buf, 0, sizeof(s_buf));
    s_buf[0] = 1;
    s_buf[1] = byParam;
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d]\n", 1, byParam);
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(s_buf), static_cast<int>(nLen));
}

// Adding 7 rounds the division up: 8 entries give 1 page, 9 give 16 / 8 = 2, and an empty list
// gives 0.
unsigned int PageCount(size_t n) { return static_cast<unsigned int>((n + 7) / 8); }

float CentreX(const RECTF& rc) { return (rc.left + rc.right) / 2.0f; }

void Look::Load()
{
    // A second Load would otherwise overwrite the two handles and leave their textures allocated.
    Release();
    hTextures[0] = vx::graphics::CreateTexture("interfacetexture/beijing_1.jpg", false);
    hTextures[1] = vx::graphics::CreateTexture("interfacetexture/beijing_2.jpg", false);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", wStaticNormal1);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal6", wStaticNormal6);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal12", wStaticNormal12);
    vx::ui::Static::QueryStyleImageRectIndex(0, "ScrollbarNormal", wScrollbarNormal);
    vx::ui::Static::QueryStyleImageRectIndex(0, "GroupBoxNormal", wGroupBoxNormal);
}

// Zero marks an empty slot, so a repeated call, or one on a fresh Look, deletes nothing. Look has
// no destructor; its owner has to call this.
void Look::Release()
{
    for (unsigned int& h : hTextures) {
        if (h) {
            vx::graphics::DeleteTexture(h);
            h = 0;
        }
    }
}

void RenderFrames(vx::ui::Dialog* pPage, const Look& look)
{
    hud::TitleBand(pPage);
    hud::Frame(0, look.wGroupBoxNormal, hud::Rect(pPage, 3000));
    if (pages::Shown(pPage, 3001)) hud::Frame(0, look.wStaticNormal1, hud::Rect(pPage, 3001));
    if (pages::Shown(pPage, 3003)) hud::Frame(0, look.wStaticNormal1, hud::Rect(pPage, 3003));
    if (pages::Shown(pPage, 3002)) hud::Frame(0, look.wScrollbarNormal, hud::Rect(pPage, 3002));
}

// Call this before drawing the rows, because the opaque sheet covers whatever was drawn there
// earlier.
void RenderListFrame(vx::ui::Dialog* pPage, const Look& look)
{
    const RECTF rc = hud::Rect(pPage, 6000);
    hud::Frame(0, look.wStaticNormal6, rc);
    // The white sheet the rows are read on.
    const RECTF sheet = hud::Grow(rc, -8.0f);
    vx::graphics::RenderSolidQuad(&sheet, 0xFFFFFFFFu);
}

void ShowPageText(vx::ui::Dialog* pPage, unsigned int nCurPage, unsigned int nPageCount)
{
    char sz[32];
    std::snprintf(sz, sizeof(sz), "%u/%u", nCurPage, nPageCount);
    hud::SetText(pPage->GetControl(6301), sz);
}

void TurnPage(vx::ui::Dialog* pPage, unsigned int& nCurPage, unsigned int nPageCount, int nStep, bool bClearRows)
{
    // Only the sign of nStep counts, so -3 also goes back one page. With a step of 0, or at either
    // end, the number stays and only the counter text is refreshed.
    if (nStep < 0 && nCurPage > 1) {
        --nCurPage;
    } else if (nStep > 0 && nCurPage < nPageCount) {
        ++nCurPage;
    }
    ShowPageText(pPage, nCurPage, nPageCount);
    // TapMemberRow takes a non-empty row text for a role id, so ids of the page just left would
    // still react to taps if they stayed.
    if (bClearRows) {
        for (int i = 0; i < CMyGameUnionInfoPage::kRows; ++i) {
            hud::SetText(pPage->GetControl(6200u + static_cast<unsigned>(i)), "");
        }
    }
}

void FillMemberTexts(Member& m)
{
    CPlayer* pMain = gm::GetMainPlayer();
    // For the player's own entry data flows both ways: the position goes from the list into the
    // player's union info, and the scene id comes from the running scene. This has to precede the
    // texts below, which are built from these fields.
    if (pMain && m.dwRoleID == pMain->GetID()) {
        pMain->GetUnionInfo().nPosition = m.nPositionType;
        if (CScene* pScene = gm::GetCurrentScene()) {
            m.nSceneID = pScene->GetSceneID();
        }
    }
    char sz[64];
    std::snprintf(sz, sizeof(sz), "%d", m.nPower);
    m.strPowerText = sz;
    std::snprintf(sz, sizeof(sz), "%d", m.nLevel);
    m.strLevelText = sz;
    std::snprintf(sz, sizeof(sz), "%d", m.nValue56);
    m.strValue56Text = sz;
    std::snprintf(sz, sizeof(sz), "%d", static_cast<int>(m.dwRoleID));
    m.strRoleIDText = sz;
    m.strPosition = hud::Text(CMyGameUnionInfoPage::PositionNameID(m.nPositionType));
    // A scene may be configured for some difficulties only, so they are tried from
    // ESCENELEVEL_EASY upwards and the first one found gives the name.
    for (int nLevel = ESCENELEVEL_EASY; nLevel <= ESCENELEVEL_DREAM; ++nLevel) {
        const SceneConfig* pConfig =
            SceneConfigMgr::GetInstance()->getSceneConfig(static_cast<unsigned>(m.nSceneID), static_cast<ESCENELEVEL>(nLevel));
        if (pConfig) {
            m.strSceneText = hud::Text(pConfig->mapnameid);
            break;
        }
    }
}

unsigned int SortRecords(std::vector<Record>& list)
{
    if (list.size() >= 2) {
        // The stable sort keeps records of equal time in the order they had. Sorting comes before
        // the cut below, so the records dropped are the oldest.
        std::stable_sort(list.begin(), list.end(), [](const Record& a, const Record& b) { return a.dwTime > b.dwTime; });
    }
    if (list.size() > CMyGameUnionInfoPage::kMaxRecords) {
        list.resize(CMyGameUnionInfoPage::kMaxRecords);
    }
    return PageCount(list.size());
}

void RenderCentred(vx::ui::TypeFont* pFont, const float* pCols, const char* const* pTexts, int n, float y,
                   uint32_t dwColor)
{
    pFont->BeginRenderText();
    for (int c = 0; c < n; ++c) {
        // Half the text width is taken off the centre: a text 30 wide on a column centred at 100
        // starts at 85.
        const float w = pFont->GetWidthFromString(pTexts[c]);
        pFont->RenderText(pCols[c] - w / 2.0f, y, pTexts[c], dwColor, 1.0f);
    }
    pFont->EndRenderText();
}

void RenderRecords(vx::ui::Dialog* pPage, vx::ui::TypeFont* pFont, const std::vector<Record>& list,
                   unsigned int nCurPage, uint32_t dwDateColor, uint32_t dwTextColor)
{
    const int kRows = CMyGameUnionInfoPage::kRows;
    const float fHalf = static_cast<float>(pFont->GetFontSize()) / 2.0f;
    const float fDate = CentreX(hud::Rect(pPage, 7000));
    const float fText = CentreX(hud::Rect(pPage, 7001));
    // Page 2 starts at index 8. Page 0 is caught before the subtraction, since 0 - 1 would wrap
    // round in unsigned arithmetic.
    const size_t nFirst = static_cast<size_t>(nCurPage > 0 ? nCurPage - 1 : 0) * kRows;
    pFont->BeginRenderText();
    // Stops at the list's end or after a full page: with 10 records, page 2 draws two, and a page
    // past the end draws none.
    for (size_t i = nFirst, r = 0; i < list.size() && r < static_cast<size_t>(kRows); ++i, ++r) {
        const RECTF rc = hud::Rect(pPage, 6200u + static_cast<unsigned>(r));
        const float y = (rc.top + rc.bottom) / 2.0f - fHalf;
        const Record& rec = list[i];
        pFont->RenderText(fDate - pFont->GetWidthFromString(rec.strDate.c_str()) / 2.0f, y, rec.strDate.c_str(),
                          dwDateColor, 1.0f);
        pFont->RenderText(fText - pFont->GetWidthFromString(rec.strText.c_str()) / 2.0f, y, rec.strText.c_str(),
                          dwTextColor, 1.0f);
    }
    pFont->EndRenderText();
}

bool TapMemberRow(vx::ui::Dialog* pPage, CInterface* pPages, const std::vector<Member>& list, uint32_t& dwSelect,
                  bool bSound)
{
    for (int i = 0; i < CMyGameUnionInfoPage::kRows; ++i) {
        const unsigned int nID = 6200u + static_cast<unsigned>(i);
        vx::ui::Window* pRow = pPage->GetControl(nID);
        if (!pRow || !pages::Clicked(pPage, nID) || !*pRow->GetWindowText()) {
            continue;
        }
        if (bSound) {
            PlayUiSoundEffect(3);
        }
        // The id is selected even when the list has no such member; then no pop-up opens, but the
        // tap still counts as handled.
        const uint32_t dwID = static_cast<uint32_t>(std::strtoul(pRow->GetWindowText(), nullptr, 10));
        dwSelect = dwID;
        for (const Member& m : list) {
            if (m.dwRoleID != dwID) continue;
            if (CPopUp3Page* pPopup = pPages ? pPages->GetPopUp3Page() : nullptr) {
                pPopup->Open(CPopUp3Page::POPUP3PAGEFROMPAGE_MEMBER, dwID, m.strName.c_str(), pPage);
            }
            break;
        }
        return true;
    }
    return false;
}

void OpenBattle(vx::ui::Dialog* pPage, CInterface* pPages, int i, int nOffline)
{
    PlayUiSoundEffect(3);
    // The page closes before the battle page is looked up, so it is closed even when there is none
    // to open.
    pPage->Close();
    CExerciseBrowsePage* pBrowse = pPages ? pPages->GetExercisBrowsePage() : nullptr;
    if (!pBrowse) {
        return;
    }
    // Any i other than 0 or 1 ends in BaWangVs, and nOffline matters only for 1.
    if (i == 0) {
        pBrowse->OnLineVs(2, true);
    } else if (i == 1) {
        pBrowse->OffLineVs(nOffline, true);
    } else {
        pBrowse->BaWangVs(1, true);
    }
}

}  // namespace unionpages
