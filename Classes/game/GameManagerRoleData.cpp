// Game-manager services the role data calls: the attribute-change lines, the
// level-up banner flags, the server's Unix time, the general updates,
// the equipment-hint and gem-list refreshers and the tower's waiting page.

#include "game/GameManager.h"

#include <jansson.h>

#include <cstring>

#include "scene/CGeneral.h"
#include "LuaInterface/ToLuaScript.h"
#include "data/JsonNumber.h"
#include "data/zConfigDB.h"
#include "interface/framework/Interface.h"
#include "net/MsgReader.h"
#include "net/RoleCommand.h"
#include "platform/CCClock.h"
#include "scene/Player.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxLanguage/vxLanguage.h"
#include "interface/dungeons/WujinshilianwaitingPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/results/CopyActivityTallyPage.h"

// The plain flag follows the latest call, while the once flag only ever gets set here: a call with
// true and then one with false leaves m_bRenderLevelUp false and m_bRenderLevelUpOnce true.
void GameManager::SetIsRenderLevelUp(bool bRender)
{
    m_bRenderLevelUp = bRender;
    m_bRenderLevelUpOnce = m_bRenderLevelUpOnce || bRender;
}

// Adds the local seconds elapsed since the last sync to the server time taken then. With server
// time 1000 stored at local second 500, a call at local second 530 gives 1030.
int64_t GameManager::GetServiceTimeUN() const
{
    const int64_t nLocal = cc::clock::NowMicros() / 1000000;
    // The stamps are widened to signed 64 bits first, so a local clock set back behind the sync
    // stamp gives a negative elapsed time instead of a huge unsigned one.
    return static_cast<int64_t>(m_dwServerTimeAtSync) + (nLocal - static_cast<int64_t>(m_dwLocalTimeAtSync));
}

// ---- Pet and general updates ----

namespace {

constexpr uint32_t kSubGeneralUpdate = 334;

// Language id of the name of a general's colour.
int ColourTextID(int nColour)
{
    switch (nColour) {
    case 1:
        return 40644;
    case 2:
        return 40643;
    case 3:
        return 40642;
    default:
        return 0;
    }
}

}  // namespace

void GameManager::InitRoleDataMsgHandleFun()
{
    m_mapMsgExHandleFun[kSubGeneralUpdate] = &GameManager::HandleGeneralUpdate;
}

// The compressed block at offset 22, its length at 18, inflates to a JSON array of objects with
// "geid" and "generaldata". Generals the role holds are updated in place, others are created and
// announced. It returns true on every path, bad messages included.
bool GameManager::HandleGeneralUpdate(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwZipLen = reader.U32(18);
    const unsigned char* pZip = reader.Ok() && dwZipLen > 0 ? reader.Bytes(22, dwZipLen) : nullptr;
    if (!reader.Ok() || !pZip) {
        vx::console::OutputEx(12, "general update: %d bytes do not hold %u compressed bytes\n", nLen, dwZipLen);
        return true;
    }
    static std::string s_text;
    if (!InflateBlock(pZip, dwZipLen, s_text)) {
        vx::console::OutputEx(12, "general update: the general data does not inflate\n");
        return true;
    }
    json_t* pRoot = json_loadb(s_text.data(), s_text.size(), 0, nullptr);
    CPlayer* pMain = m_pMainPlayer;
    // A text that is no array, or a missing main player, gives a count of 0: the loop is skipped,
    // but the release and the page refresh below still run.
    const size_t nCount = json_is_array(pRoot) && pMain ? json_array_size(pRoot) : 0;
    for (size_t i = 0; i < nCount; ++i) {
        json_t* pEntry = json_array_get(pRoot, i);
        json_t* pIndex = json_object_get(pEntry, "geid");
        // Without its index an element names no general: skipped.
        if (!json_is_number(pIndex)) {
            vx::console::OutputEx(12, "general update: an element without a general index skipped\n");
            continue;
        }
        const int nIndex = jsonnum::ToInt32(pIndex);
        json_t* pData = json_object_get(pEntry, "generaldata");
        if (CGeneral* pHeld = pMain->GetGeneralByID(nIndex)) {
            pHeld->GeneralJsonDecode(pData, pMain);
            continue;
        }
        // The new general belongs to this loop until AddGeneral returns 1. AddGeneral is tried
        // only after a successful decode, and a failure of either deletes the object here.
        CGeneral* pNew = new CGeneral();
        // A general that does not decode or that the role refuses is dropped.
        if (pNew->GeneralJsonDecode(pData, pMain) != 1 || pMain->AddGeneral(pNew) != 1) {
            vx::console::OutputEx(12, "general update: general %d refused\n", nIndex);
            delete pNew;
            continue;
        }
        if (CCopyActivityTallyPage* pTally = m_pInterface ? m_pInterface->GetCopyActivityTallyPage() : nullptr) {
            pTally->SetGetWuJiang(pNew);
        }
        const zConfigTable* pTable = GetGeneralTable();
        // The table row comes from the decoded general's own index, not from the "geid" of the
        // message.
        const uint32_t nRow = static_cast<uint32_t>(pNew->GetIndex());
        const int nColour = pTable ? pTable->cellToInt32(nRow, "color") : 0;
        const int nName = pTable ? pTable->cellToInt32(nRow, "nameid") : 0;
        // Shown as a toast; a language text (downloadable): the checked formatter.
        char szLine[256];
        if (vx::format::Format(szLine, sizeof(szLine), vx::language::GetStringByID(40641),
                               vx::language::GetStringByID(ColourTextID(nColour)),
                               vx::language::GetStringByID(nName)) < 0) {
            // A failed format leaves an empty line, which is still stored and shown, so szLine is
            // terminated in both cases.
            szLine[0] = '\0';
        }
        m_strGotGeneralLine = szLine;
        TNotify3(szLine, "#00ccff");
    }
    // The entries read in the loop are borrowed from this tree, so one release of the root after
    // the loop is enough; jansson accepts null here.
    json_decref(pRoot);
    if (CMilitaryOfficerMainPage* pPage = m_pInterface ? m_pInterface->GetMilitaryOfficerMainPage() : nullptr) {
        pPage->GetGeneralList();
    }
    return true;
}

// ---- The tower ----

void OpneWujinshilianwaiting()
{
    CInterface* pPages = GameManager::GetInstance()->GetInterface();
    if (CWujinshilianwaitingPage* pPage = pPages ? pPages->GetWujinshilianwaitingPage() : nullptr) {
        pPage->Open(1000);
    }
}
