// The common result popup: the idle-fight and mining messages it reads and
// its reward row.

#include "interface/results/ComResultPage.h"

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/hud/HudDraw.h"
#include "net/MsgReader.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

// Turns a raw result message into a duration line and a list of rewards, then draws them as a
// centred row of icons with amounts. SetResult decodes the bytes and, once they pass its checks,
// calls SetHeader and fills m_listReward; Render only reads that list, frame by frame. Create must
// run first, since it loads the dialog and looks up the OK button that HandleInput polls. Render
// and SetHeader share m_szLine as scratch space, so nothing may rely on its text beyond the next
// Format.
constexpr uint8_t kIdleFightParam = 247;
constexpr uint32_t kIdleFightSubID = 277;
constexpr uint8_t kMiningParam = 138;
// Byte offset of the first mining entry, just past the count at bytes 18 to 21; each entry is 8
// bytes, kind then amount.
constexpr size_t kMiningEntries = 22;

// Looks the icon and quality up in the goods table by row key. Without a table the reward keeps
// its default icon fields but still carries the amount.
CComResultPage::tagReward GoodsReward(const char* pszKey, uint32_t dwAmount)
{
    CComResultPage::tagReward reward;
    reward.dwAmount = dwAmount;
    if (const zConfigTable* pTable = GetGoodsTable()) {
        reward.nImageSetID = pTable->cellToInt32(pszKey, "imagesetid");
        reward.nIconID = pTable->cellToInt32(pszKey, "iconid");
        reward.nQuality = pTable->cellToInt32(pszKey, "pinzhi");
    }
    return reward;
}

}  // namespace

bool CComResultPage::Create(const char* pszFile)
{
    const bool bOk = vx::ui::Dialog::Create(pszFile);
    Center(true, true);
    // Null when control 5000 is missing or is not a button, which is why HandleInput tests it
    // before use.
    m_pOk = dynamic_cast<vx::ui::Button*>(GetControl(5000));
    hud::SetText(GetControl(4001), hud::Text(120363));
    m_listReward.clear();
    return bOk;
}

void CComResultPage::Open()
{
    BeginPopup();
    static const struct {
        unsigned int nID;
        uint32_t dwColour;
    } kColours[] = {{1001, 0xff000000u}, {3000, 0xff000000u}, {3001, 0xff682828u},
                    {3002, 0xff000000u}, {3003, 0xff682828u}, {4001, 0xff000000u}};
    for (const auto& c : kColours) {
        if (vx::ui::Window* p = GetControl(c.nID)) {
            p->SetTextColor(c.dwColour, c.dwColour, 0);
        }
    }
}

void CComResultPage::HandleInput()
{
    if (m_pOk && m_pOk->IsEnable() && m_pOk->TestClick()) {
        Close();
    }
}

// Also empties the reward list, so callers must add rewards after this call. The duration is split
// into whole units: 3725 seconds gives 1 hour, 2 minutes, 5 seconds.
void CComResultPage::SetHeader(int nTitleID, uint32_t dwSeconds)
{
    if (vx::ui::Window* pTitle = GetControl(1001)) {
        pTitle->m_fTextScale = 1.6f;
    }
    hud::SetText(GetControl(1001), hud::Text(nTitleID));
    hud::SetText(GetControl(3000), hud::Text(120358));
    m_listReward.clear();
    const int nHours = static_cast<int>(dwSeconds / 3600);
    const int nMinutes = static_cast<int>(dwSeconds % 3600 / 60);
    const int nSeconds = static_cast<int>(dwSeconds % 60);
    if (vx::format::Format(m_szLine, sizeof(m_szLine), hud::Text(120366), nHours, nMinutes, nSeconds) < 0) {
        m_szLine[0] = '\0';
    }
    // Kept in its own string because Render overwrites m_szLine with each reward's amount.
    m_strDuration = m_szLine;
    hud::SetText(GetControl(3001), m_strDuration.c_str());
}

// Returns false for a message it does not accept, and does so before SetHeader, so the previous
// title, duration and rewards stay as they were.
bool CComResultPage::SetResult(const void* pMsg, int nLen)
{
    vx::net::MsgReader reader(pMsg, nLen);
    const uint8_t byCmd = reader.U8(0);
    const uint8_t byParam = reader.U8(1);
    if (!reader.Ok() || byCmd != 1) {
        return false;
    }
    if (byParam == kIdleFightParam) {
        const uint32_t dwSubID = reader.U32(6);
        const uint32_t dwSeconds = reader.U32(14);
        const uint32_t dwExp = reader.U32(18);
        const uint32_t dwEnergy = reader.U32(26);
        if (!reader.Ok() || dwSubID != kIdleFightSubID) {
            return false;
        }
        SetHeader(120357, dwSeconds);
        // Both go to the front, so the row shows "zhenqi" first and "exp" second.
        m_listReward.push_front(GoodsReward("exp", dwExp));
        m_listReward.push_front(GoodsReward("zhenqi", dwEnergy));
        return true;
    }
    if (byParam != kMiningParam) {
        return false;
    }
    const uint32_t dwSeconds = reader.U32(14);
    const int32_t nCount = reader.I32(18);
    if (!reader.Ok()) {
        return false;
    }
    // The count is checked against the bytes received before anything changes.
    const size_t nRoom = reader.Size() - kMiningEntries;
    // The negative test comes first because the cast would turn -1 into a huge count. With 40
    // bytes received, 18 remain after the header, so 2 entries fit and a count of 3 is refused.
    if (nCount < 0 || static_cast<size_t>(nCount) > nRoom / 8) {
        vx::console::OutputEx(12, "mining reward: %d entries do not fit %d bytes\n", nCount, nLen);
        return false;
    }
    SetHeader(120364, dwSeconds);
    const zConfigTable* pGoods = GetGoodsTable();
    for (int32_t i = 0; i < nCount; ++i) {
        const size_t off = kMiningEntries + static_cast<size_t>(i) * 8;
        const uint32_t dwKind = reader.U32(off);
        const uint32_t dwAmount = reader.U32(off + 4);
        tagReward reward;
        reward.dwAmount = dwAmount;
        if (dwKind == 0) {
            continue;
        }
        // Kinds 1 and 2 use fixed icons instead of the goods table and go to the front, while
        // other goods are appended: kinds 5, 1, 2 end up as 2, 1, 5.
        if (dwKind == 1 || dwKind == 2) {
            reward.nImageSetID = dwKind == 1 ? 26 : 9;
            reward.nIconID = dwKind == 1 ? 31 : 7;
            m_listReward.push_front(reward);
            continue;
        }
        const char* pszKey = pGoods ? pGoods->cellindex("index", static_cast<int>(dwKind)) : "";
        m_listReward.push_back(GoodsReward(pszKey, dwAmount));
    }
    return true;
}

void CComResultPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    DrawBackGround();
    hud::Icon(10, 1, hud::Rect(this, 1000));
    DrawControl();
    if (GetControl(2000)) {
        // A 2-pixel divider along control 2000's top edge, darkest at its ends.
        const RECTF rc = hud::Rect(this, 2000);
        const float fMid = (rc.left + rc.right) / 2.0f;
        // RECTF is filled in the order left, right, top, bottom.
        const RECTF left{rc.left, fMid, rc.top, rc.top + 2.0f};
        const RECTF right{fMid, rc.right, rc.top, rc.top + 2.0f};
        vx::graphics::RenderSolidQuad(&left, 0xff201913u, 0xff4e473du, 0xff201913u, 0xff4e473du);
        vx::graphics::RenderSolidQuad(&right, 0xff4e473du, 0xff201913u, 0xff4e473du, 0xff201913u);
    }
    if (!m_listReward.empty()) {
        const RECTF rcRow = hud::Rect(this, 4002);
        // Each reward takes a 100-pixel step, an 80-pixel icon plus a 20-pixel gap. Three rewards
        // in a row spanning 0 to 500 start at x = 100.
        const float fRowW = 100.0f * static_cast<float>(m_listReward.size());
        float x = (rcRow.left + rcRow.right - fRowW) / 2.0f;
        vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
        for (const tagReward& reward : m_listReward) {
            const RECTF rcIcon{x, x + 80.0f, rcRow.top, rcRow.bottom};
            hud::Icon(static_cast<unsigned int>(reward.nImageSetID), static_cast<unsigned int>(reward.nIconID),
                      rcIcon);
            if (pFont &&
                vx::format::Format(m_szLine, sizeof(m_szLine), hud::Text(10512), reward.dwAmount) >= 0) {
                // Scaled by the same 0.8 passed to RenderText, or the amount would sit off centre:
                // a measured 50 becomes 40 and starts 20 pixels into the icon.
                const float fW = pFont->GetWidthFromString(m_szLine) * 0.8f;
                pFont->BeginRenderText();
                pFont->RenderText(x + (80.0f - fW) / 2.0f, rcRow.top + 15.0f, m_szLine, 0xff000000u, 0.8f);
                pFont->EndRenderText();
            }
            x += 100.0f;
        }
    }
    DrawForeground();
}
