// Game-manager services the role data calls: the attribute-change lines, the
// level-up banner flags, the server's Unix time, the pet and general updates,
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

void GameManager::SetIsRenderLevelUp(bool bRender)
{
    m_bRenderLevelUp = bRender;
    m_bRenderLevelUpOnce = m_bRenderLevelUpOnce || bRender;
}

int64_t GameManager::GetServiceTimeUN() const
{
    const int64_t nLocal = cc::clock::NowMicros() / 1000000;
    return static_cast<int64_t>(m_dwServerTimeAtSync) + (nLocal - static_cast<int64_t>(m_dwLocalTimeAtSync));
}

// ---- Pet and general updates ----

namespace {

constexpr uint32_t kSubSpriteData = 259;
constexpr uint32_t kSubGeneralUpdate = 334;
// A pet record: thirteen 32-bit values.
constexpr size_t kSpriteRecord = 52;
constexpr size_t kSpriteFirst = 18;

Cmd::tagGetSpriteData::Sprite ReadSprite(vx::net::MsgReader& reader, size_t nOffset)
{
    Cmd::tagGetSpriteData::Sprite s;
    s.id = reader.U32(nOffset);
    s.type = static_cast<int32_t>(reader.U32(nOffset + 4));
    s.lv = static_cast<int32_t>(reader.U32(nOffset + 8));
    s.lvexp = reader.U32(nOffset + 12);
    s.lvallexp = reader.U32(nOffset + 16);
    s.star = static_cast<int32_t>(reader.U32(nOffset + 20));
    s.starexp = reader.U32(nOffset + 24);
    s.starallexp = reader.U32(nOffset + 28);
    s.state = reader.U32(nOffset + 32);
    s.character = static_cast<int32_t>(reader.U32(nOffset + 36));
    s.cruiseid = static_cast<int32_t>(reader.U32(nOffset + 40));
    s.cruisestate = static_cast<int32_t>(reader.U32(nOffset + 44));
    s.nextcruisetime = reader.U32(nOffset + 48);
    return s;
}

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
    m_mapMsgExHandleFun[kSubSpriteData] = &GameManager::HandleGetSpriteData;
    m_mapMsgExHandleFun[kSubGeneralUpdate] = &GameManager::HandleGeneralUpdate;
}

bool GameManager::HandleGetSpriteData(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_SPRITE_NEW_DATA\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwCount = reader.U32(14);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_CG_SPRITE_NEW_DATA: %d bytes, no count\n", nLen);
        return true;
    }
    // The count is the server's: it must fit the message it came in.
    const size_t nRoom = (static_cast<size_t>(nLen) - kSpriteFirst) / kSpriteRecord;
    if (dwCount > nRoom) {
        vx::console::OutputEx(12, "MSG_CG_SPRITE_NEW_DATA: %u records do not fit %d bytes\n", dwCount, nLen);
        return true;
    }
    for (uint32_t i = 0; i < dwCount && m_pMainPlayer; ++i) {
        m_pMainPlayer->UpdateSpriteData(ReadSprite(reader, kSpriteFirst + kSpriteRecord * i));
    }
    if (!GetSpritebookNewTable()) {
        vx::console::OutputEx(10, "NULL == GetSpritebookNewTable()\n");
        return false;
    }
    if (!GetSpriteNewTable()) {
        vx::console::OutputEx(10, "NULL == GetSpriteNewTable()\n");
        return false;
    }
    if (!GetSpriteupNewTable()) {
        vx::console::OutputEx(10, "NULL == GetSpriteupNewTable()\n");
        return false;
    }
    return true;
}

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
    const size_t nCount = json_is_array(pRoot) && pMain ? json_array_size(pRoot) : 0;
    for (size_t i = 0; i < nCount; ++i) {
        json_t* pEntry = json_array_get(pRoot, i);
        const int nIndex = jsonnum::ToInt32(json_object_get(pEntry, "geid"));
        json_t* pData = json_object_get(pEntry, "generaldata");
        if (CGeneral* pHeld = pMain->GetGeneralByID(nIndex)) {
            pHeld->GeneralJsonDecode(pData, pMain);
            continue;
        }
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
        const uint32_t nRow = static_cast<uint32_t>(pNew->GetIndex());
        const int nColour = pTable ? pTable->cellToInt32(nRow, "color") : 0;
        const int nName = pTable ? pTable->cellToInt32(nRow, "nameid") : 0;
        // Composed for the tally; a language text (downloadable): the checked formatter.
        char szLine[256];
        if (vx::format::Format(szLine, sizeof(szLine), vx::language::GetStringByID(40641),
                               vx::language::GetStringByID(ColourTextID(nColour)),
                               vx::language::GetStringByID(nName)) < 0) {
            szLine[0] = '\0';
        }
        m_strGotGeneralLine = szLine;
    }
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
