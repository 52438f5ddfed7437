// Goods popup actions: what its function buttons and where-to-get entries do
// with the shown goods id.
//   Wearing: TakeUpEquip (with the inheritance offer), TrueTakeUpEquip, TakeDownEquip
//   Selling: AskToSellGoods, SellGoods, FenJieGoods
//   Using: UseGoods, AskToAllUseGoods, UseMyNumGoods
//   Composing: SpecialHeChengGoods, SpecialPLHeChengGoods, UseMyNumSpecialPLHeChengGoods, OfferBlessing
//   Pages: UpStarGoods, QiangHuaGoods, HeChengGoods, InlayGoods, UpLevelGoods, XiLianGoods, InheritGoods,
//          DuiHuanGoods
//   Guides: TouchGuide

#include <cstdio>
#include <cstring>
#include <map>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/dungeons/CustomsSelectPage.h"
#include "interface/equipment/ChongXingPage.h"
#include "interface/equipment/EquipCombinPage.h"
#include "interface/equipment/EquipInheritPage.h"
#include "interface/equipment/EquipLevelUpPage.h"
#include "interface/equipment/QianghuaPage.h"
#include "interface/equipment/WashRefinePage.h"
#include "interface/equipment/XiangQianPage.h"
#include "interface/framework/InputNumOrTextPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/growth/PlayersinfoPage.h"
#include "interface/hud/MiniMapPage.h"
#include "interface/items/BackpackPage.h"
#include "interface/items/GoodDesc2Page.h"
#include "interface/items/ShoppingMallPage.h"
#include "LuaInterface/ToLuaScript.h"
#include "net/Command.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxLanguage/vxLanguage.h"

namespace {

// Size of the id field in the wear and take-off command: 6 head bytes plus 64 make the 70-byte
// buffer of SendMountCommand. An id may fill at most 63 of them, so a terminating zero always
// remains.
constexpr size_t kUuidField = 64;
// Money one compose takes while m_bSpecialStone is set. The batch check multiplies it by the
// chosen number, so 5 composes need 5000.
constexpr unsigned int kSpecialStoneMoney = 1000;

using pages::Table;
using pages::Main;
// Turns a null result into an empty string, so callers can use the text directly as a format or
// build a std::string from it.
const char* Text(int nID)
{
    const char* psz = vx::language::GetStringByID(nID);
    return psz ? psz : "";
}
CMsgBoxPage* Box() { return pages::Get(&CInterface::GetMsgBoxPage); }
CGoodDesc2Page* Popup() { return pages::Get(&CInterface::GetGoodDesc2Page); }

// A language text used as a format with one number, shown in "#00ccff".
void NotifyNumber(int nTextID, int nValue)
{
    char sz[256];
    FormatCut(sz, sizeof(sz), Text(nTextID), nValue);
    gm::TNotify3(sz, "#00ccff");
}

// The yes/no box of the popup's questions.
void AskYesNo(const char* pszText, MSGBOXCALLBACK pfnYes, MSGBOXCALLBACK pfnNo, vx::ui::Dialog* pParent)
{
    if (CMsgBoxPage* pBox = Box()) {
        // pfnNo may be null: both sell questions pass none, while the blessing offer passes a
        // callback that brings the popup back.
        pBox->Open(pszText, EMSG_YESNO, pfnYes, pfnNo, 30136, 30137, 30140, false, false);
        pBox->SetParentDlg(pParent);
    }
}

// The attributes an item's strengthening and stars may be carried over by.
constexpr int kInheritAttributes[] = {
    EGP_BASEATTACKADD, EGP_BASEDEFENSEADD, EGP_BASEHP,       EGP_BASEMP,         EGP_BASE_HPRECOVER,
    EGP_BASE_MPRECOVER, EGP_GEM_THUNDER,   EGP_GEM_FIRE,     EGP_GEM_ICE,        EGP_GEM_POISON,
    EGP_BASECRITICAL,  EGP_BASEHIT,        EGP_BASEDODGE,    EGP_BASECRITICAL_DEF, EGP_BASECRITICAL_HURT,
};

// Enters an attribute when checkEGP finds it on the item, even if its value is 0, so a missing
// attribute and a zero one stay different for AtLeastAsGood.
std::map<int, uint32_t> InheritAttributes(const CGoods* g)
{
    std::map<int, uint32_t> out;
    for (int e : kInheritAttributes) {
        if (g->checkEGP(e)) out[e] = g->getEGP(e);
    }
    return out;
}

// The new item is at least as good as the worn one in every attribute, with the same set.
bool AtLeastAsGood(const CGoods* pNew, const CGoods* pWorn)
{
    const std::map<int, uint32_t> a = InheritAttributes(pNew);
    const std::map<int, uint32_t> b = InheritAttributes(pWorn);
    // Equal sizes, together with every key of a being found in b, prove that both items have the
    // same attribute set. New {attack 60, hp 200} against worn {attack 50, hp 200} passes; without
    // hp on the new item the sizes differ and it fails. Two empty maps pass.
    if (a.size() != b.size()) return false;
    for (const auto& kv : a) {
        auto it = b.find(kv.first);
        if (it == b.end() || kv.second < it->second) return false;
    }
    return true;
}

// One "<BR><FONT #color=...>name: n</FONT>" line of the decompose summary.
void SummaryLine(std::string& out, const char* pszColor, const char* pszLabel, int n)
{
    char sz[512];
    std::snprintf(sz, sizeof(sz), "<BR><FONT #color=%s>%s: %d</FONT>", pszColor, pszLabel, n);
    out += sz;
}

// The language text of a goods' "nameid".
const char* GoodsName(const char* pszOrig)
{
    const zConfigTable* pGoods = GetGoodsTable();
    // An empty or null key is not looked up and gives an empty name.
    return pGoods && pszOrig && *pszOrig ? Text(pGoods->cellToInt32(pszOrig, "nameid")) : "";
}

// A guide step named by a table: only a function the page script defines
// runs, never a library or bound name.
void RunGuideStep(const std::string& strName, const char* pszData)
{
    // A name the page script does not define is dropped silently, so callers pass table values on
    // without checking them first.
    CToLuaScript* pHost = gm::GetGlobalScript(gm::GLOBAL_SCRIPT_PAGE);
    if (pHost && pHost->IsLuaFunction(strName.c_str())) {
        DoGamePromptGuide(strName.c_str(), pszData);
    }
}

// Number of pieces one compose needs, read from the compound row of the goods' GetOrigName, or 6
// without the table. SpecialPLHeChengGoods divides by it and therefore tests it for being above 0
// first.
int CompoundCount(const CGoods* g)
{
    const zConfigTable* pTable = GetXSCompoundTable();
    return pTable ? pTable->cellToInt32(g->GetOrigName(), "compundnum") : 6;
}

}  // namespace

// Looks the shown id up again on each call. Null means no player, an empty id or a goods the
// player no longer has. A non-null result also proves that Main() was there, which SellGoods,
// TakeDownEquip and UseMyNumGoods rely on when they use the player without a test of their own.
CGoods* CGoodDesc2Page::HeldGoods() const
{
    CPlayer* pMain = Main();
    return pMain && !m_strSeeUUID.empty() ? pMain->GetGoodsByID(m_strSeeUUID.c_str()) : nullptr;
}

// Shared path of the page buttons. The id is copied and the goods looked up before Close, so the
// opener does not depend on what closing does to the popup's members. fnOpen is skipped when the
// player does not hold the goods, and the id pointer it gets is valid only during that call.
template <typename F>
void CGoodDesc2Page::CloseAndOpen(F&& fnOpen)
{
    m_nPressedButton = 0;
    const std::string strUUID = m_strSeeUUID;
    const bool bHeld = HeldGoods() != nullptr;
    Close();
    CInterface* pTable = Table();
    if (bHeld && pTable) {
        fnOpen(pTable, strUUID.c_str());
    }
}

// Clears the pressed button before dispatching, so an action that leaves the popup open, such as a
// sell question, does not leave its button pressed. BT_NONE and unknown kinds do nothing more than
// that.
void CGoodDesc2Page::RunFunction(int nKind)
{
    m_nPressedButton = 0;
    switch (nKind) {
    case BT_WEAR: TakeUpEquip(); break;
    case BT_TAKEOFF: TakeDownEquip(); break;
    case BT_SELL: AskToSellGoods(); break;
    case BT_USE: UseGoods(); break;
    case BT_USEALL: AskToAllUseGoods(); break;
    case BT_UPSTAR: UpStarGoods(); break;
    case BT_QIANGHUA: QiangHuaGoods(); break;
    case BT_COMPOSE: HeChengGoods(); break;
    case BT_INLAY: InlayGoods(); break;
    case BT_LEVELUP: UpLevelGoods(); break;
    case BT_WASH: XiLianGoods(); break;
    case BT_DECOMPOSE: FenJieGoods(); break;
    case BT_INHERIT: InheritGoods(); break;
    case BT_SPECIALCOMPOSE: SpecialHeChengGoods(); break;
    case BT_SPECIALBATCH: SpecialPLHeChengGoods(); break;
    case BT_EXCHANGE: DuiHuanGoods(); break;
    default: break;
    }
}

// ---- Wearing ----

void CGoodDesc2Page::SendMountCommand(uint8_t byParam, const std::string& strUUID)
{
    // A cut id would name another item: such an id is not sent.
    if (strUUID.size() >= kUuidField) {
        vx::console::OutputEx(12, "goods popup: uuid of %zu bytes not sent\n", strUUID.size());
        return;
    }
    // Zero-filled, so bytes 2 to 5 and the tail after the id are defined. A 36-byte id fills bytes
    // 6 to 41 and the zeros from 42 on terminate it.
    uint8_t b[70] = {};
    b[0] = 1;
    b[1] = byParam;
    std::memcpy(b + 6, strUUID.data(), strUUID.size());
    gm::SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(b), static_cast<int>(sizeof(b)));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,uuid:%s]\n", 1, byParam, strUUID.c_str());
}

// Checks occupation and level, then either hands over to the inheritance page or goes on to
// TrueTakeUpEquip, which sends the command. A goods that is gone just closes the popup.
void CGoodDesc2Page::TakeUpEquip()
{
    m_nPressedButton = 0;
    CPlayer* pMain = Main();
    CGoods* pGoods = HeldGoods();
    if (!pMain || !pGoods) {
        Close();
        return;
    }
    // The slot comes from the new item itself, so pWorn is the item it would replace, or null for
    // an empty slot.
    CGoods* pWorn = pMain->GetGoodsByPosInEquip(static_cast<int>(pGoods->getEGP(EGP_EQUIPPOS)));
    if (pWorn) {
        m_strSeeUUID2 = pWorn->GetUUID();
    }
    // m_strSeeUUID is read again after this call, for the inheritance page and in TrueTakeUpEquip,
    // so this path depends on Close leaving the id in place.
    Close();
    GameManager* gm = GameManager::GetInstance();
    const uint32_t dwOcc = pGoods->getEGP(EGP_OCC);
    // Occupation 0 on the item means that anyone may wear it.
    if (dwOcc != 0 && dwOcc != pMain->GetPlayerProperty().occ) {
        gm->TNotify(30423, "#00ccff", "", "");
        return;
    }
    const int nLimit = static_cast<int>(pGoods->getEGP(EGP_LEVELLIMIT));
    // The limit itself is enough: a limit of 30 refuses role level 29 and lets 30 through.
    if (nLimit > pMain->GetRoleLevel()) {
        char sz[256];
        FormatCut(sz, sizeof(sz), Text(30424), nLimit);
        std::vector<std::string> lines(1, sz);
        gm->TNoastL(lines, 0x00CCFF);
        return;
    }
    // Inheritance is offered when the feature is open, the new item is unlocked with level and
    // star both 0, and the worn one has something to carry over. A worn +7 item with attack 50 and
    // a fresh one with attack 60 qualify; if the fresh one is already +1, it is worn directly.
    if (pMain->GetVarInt("function_inherit") > 0 && pGoods->getEGP(EGP_EQUIPLOCK) == 0 &&
        pGoods->getEGP(EGP_GOODSLEVEL) == 0 && pGoods->getEGP(EGP_EUIP_STAR) == 0 && pWorn &&
        (pWorn->getEGP(EGP_GOODSLEVEL) != 0 || pWorn->getEGP(EGP_EUIP_STAR) != 0) && AtLeastAsGood(pGoods, pWorn)) {
        CInterface* pTable = Table();
        CEquipInheritPage* pInherit = pTable ? pTable->GetEquipInheritPage() : nullptr;
        // A non-zero result means the page has taken over, so no wear command is sent from here.
        // With 0, or without the page, the item is worn directly.
        if (pInherit && pInherit->Open(m_strSeeUUID.c_str()) != 0) {
            return;
        }
    }
    TrueTakeUpEquip();
}

// Sends the wear command without testing occupation or level; TakeUpEquip has done that before it
// gets here.
void CGoodDesc2Page::TrueTakeUpEquip()
{
    m_nPressedButton = 0;
    const std::string strUUID = m_strSeeUUID;
    Close();
    SendMountCommand(17, strUUID);
    // The same length limit as in SendMountCommand, so the script step does not run for an id
    // whose command was refused.
    if (strUUID.size() < kUuidField) {
        if (CPlayer* pMain = Main()) {
            pMain->ExcuteScriptFunction("s_takeupequip", strUUID.c_str());
        }
    }
    PlayUiSoundEffect(34);
}

void CGoodDesc2Page::TakeDownEquip()
{
    m_nPressedButton = 0;
    CPlayer* pMain = Main();
    // This test also covers pMain, because HeldGoods returns null without a player.
    if (!HeldGoods()) {
        Close();
        return;
    }
    // The item needs a bag position to go to. With none free the popup stays open and just the
    // notice appears.
    if (pMain->GetOneEmptyPosInBag() == -1) {
        gm::TNotify(30440, "#00ccff", "", "");
        return;
    }
    const std::string strUUID = m_strSeeUUID;
    Close();
    SendMountCommand(18, strUUID);
}

// ---- Selling ----

void CGoodDesc2Page::AskToSellGoods()
{
    m_nPressedButton = 0;
    // The sale happens later: Yes reaches CallSellGoods, and SellGoods looks the goods up again by
    // the popup's id, so an item that vanished while the box was open is not sold.
    AskYesNo(Text(180044), CallSellGoods, nullptr, this);
}

void CGoodDesc2Page::SellGoods()
{
    m_nPressedButton = 0;
    CGoods* pGoods = HeldGoods();
    const std::string strUUID = m_strSeeUUID;
    // The price of one piece, not of the stack. It is read before Close; afterwards pGoods is just
    // tested for null and no longer dereferenced.
    const int nPrice = pGoods ? static_cast<int>(pGoods->getEGP(EGP_PRICE)) : 0;
    Close();
    if (pGoods) {
        Main()->SelGoods("s_sellgoods", strUUID.c_str(), nPrice);
    }
}

// Builds the list of what decomposing gives back and asks for confirmation; nothing is removed
// here. Yes goes to CallSellGoods, so a decompose ends in the same SellGoods request as a plain
// sale.
void CGoodDesc2Page::FenJieGoods()
{
    m_nPressedButton = 0;
    const zConfigTable* pSel = GetGoodsSelTable();
    CGoods* pGoods = HeldGoods();
    CPlayer* pMain = Main();
    if (!pSel || !pGoods) {
        return;
    }
    static const char* const kQuality[5] = {"_white", "_blue", "_purple", "_orange", "_red"};
    const uint32_t dwQuality = pGoods->getEGP(EGP_PINZHI);
    // Row key of level limit plus quality name: limit 30 with quality 2 gives "30_purple". A
    // quality of 5 or more adds no suffix and gives "30".
    char szKey[64];
    std::snprintf(szKey, sizeof(szKey), "%d%s", static_cast<int>(pGoods->getEGP(EGP_LEVELLIMIT)),
                  dwQuality < 5 ? kQuality[dwQuality] : "");
    const int nNum1 = pSel->cellToInt32(szKey, "mnum1");
    const int nNum2 = pSel->cellToInt32(szKey, "mnum2");
    const std::string strMaterial1 = pSel->cell(szKey, "material1");
    const std::string strMaterial2 = pSel->cell(szKey, "material2");
    const std::string strStone = pSel->cell(szKey, "shengjishi");
    const int nStoneNum = pSel->cellToInt32(szKey, "shengjishi_num");

    // Counts filled holes. The separate weapon hole counts one and the eight gem holes one each
    // when present and not 0, so a filled weapon hole and three gems give 4.
    int nGems = pGoods->getEGP(EGP_HOLE_WEAPEAN) != 0 ? 1 : 0;
    for (int e = EGP_HOLE_GEM_1; e < EGP_HOLE_GEM_1 + 8; ++e) {
        nGems += pGoods->checkEGP(e) && pGoods->getEGP(e) != 0 ? 1 : 0;
    }

    std::string text = Text(30464);
    // A goods without a stack count is priced as one piece. The product is formed in 64 bits: 3
    // pieces at 200 give 600.
    const int64_t nCount = std::max<uint32_t>(pGoods->getEGP(EGP_CURRENTACCOUNT), 1);
    const int64_t nMoney = nCount * static_cast<int64_t>(pGoods->getEGP(EGP_PRICE));
    if (nMoney != 0) {
        SummaryLine(text, "d47c25", Text(pGoods->getEGP(EGP_PRICE_TYPE) == 3 ? 160144 : 30110),
                    static_cast<int>(nMoney));
    }
    // Half of EGP_ALL_CAST_ITEM comes back, cut to a whole number: 5 gives 2, while 1 gives 0 and
    // no line.
    const int nRunes = static_cast<int>(static_cast<float>(pGoods->getEGP(EGP_ALL_CAST_ITEM)) * 0.5f);
    if (nRunes > 0) {
        SummaryLine(text, "ff00cc", GoodsName("qianghuafuwen"), nRunes);
    }
    if (nNum1 != 0) SummaryLine(text, "ff00cc", GoodsName(strMaterial1.c_str()), nNum1);
    if (nNum2 != 0) SummaryLine(text, "ff00cc", GoodsName(strMaterial2.c_str()), nNum2);
    if (nStoneNum != 0) SummaryLine(text, "ff00cc", GoodsName(strStone.c_str()), nStoneNum);
    if (nGems != 0) {
        char sz[256];
        // Text 30479 is a format of its own that takes the count, so this line cannot go through
        // SummaryLine with its fixed "name: n" form.
        FormatCut(sz, sizeof(sz), Text(30479), nGems);
        text += "<BR><FONT #color=ff00cc>";
        text += sz;
        text += "</FONT>";
    }
    // Fewer than two free positions adds a note to the text; the question is asked all the same.
    if (pMain->GetFreePosCountInBags() < 2) {
        text += "<BR>";
        text += Text(30469);
    }
    AskYesNo(text.empty() ? Text(180046) : text.c_str(), CallSellGoods, nullptr, this);
}

// Yes answer of both the sell and the decompose question. It fetches the popup again instead of
// using the parameter.
void CallSellGoods(void*)
{
    if (CGoodDesc2Page* p = Popup()) {
        p->SellGoods();
    }
}

// ---- Using ----

void CGoodDesc2Page::UseGoods()
{
    m_nPressedButton = 0;
    CPlayer* pMain = Main();
    CGoods* pGoods = HeldGoods();
    if (!pMain || !pGoods) {
        Close();
        return;
    }
    // Too low a level leaves the popup open with a notice, whereas a missing goods closes it.
    if (pGoods->checkEGP(EGP_LEVELLIMIT) && static_cast<int>(pGoods->getEGP(EGP_LEVELLIMIT)) > pMain->GetRoleLevel()) {
        NotifyNumber(30624, static_cast<int>(pGoods->getEGP(EGP_LEVELLIMIT)));
        return;
    }
    // Everything needed from the goods is copied before Close, so the branches below work without
    // touching the item again.
    const std::string strUUID = m_strSeeUUID;
    const std::string strOrig = pGoods->GetOrigName();
    const std::string strUse = pGoods->GetUseFunctionName();
    const bool bBlueprint = pGoods->GetGoodsType() == 4;
    Close();
    if (bBlueprint) {
        CInterface* pTable = Table();
        CEquipCombinPage* pCombine = pTable ? pTable->GetEquipCombinPage() : nullptr;
        // The combine page opens only if it accepts this blueprint, signalled by a result of 1.
        if (pCombine && pCombine->SetEquipCombin(strUUID.c_str()) == 1) {
            pCombine->Open();
        }
    } else if (strUse.size() < 2) {
        // A function name of fewer than two characters counts as none, so an empty cell or a lone
        // "0" lands here and one piece is used directly.
        pMain->UseGoods(strUUID.c_str(), 1);
        GameManager::GetInstance()->SetIsLibaoOpen(true);
    } else {
        // The goods names a function of its own, which gets the goods' GetOrigName as its data.
        RunGuideStep(strUse, strOrig.c_str());
    }
}

// Opens the number box with this popup as its parent and the stack count as the bound;
// UseMyNumGoods checks the number again against the count held by then.
void CGoodDesc2Page::AskToAllUseGoods()
{
    m_nPressedButton = 0;
    CGoods* pGoods = HeldGoods();
    CInterface* pTable = Table();
    CInputNumOrTextPage* pInput = pTable ? pTable->GetInputNumOrTextPage() : nullptr;
    if (pGoods && pInput) {
        const unsigned int nCount = pGoods->getEGP(EGP_CURRENTACCOUNT);
        pInput->Open(2, Text(80134), nCount, 10, nCount, this, 0);
    }
}

void CGoodDesc2Page::UseMyNumGoods(unsigned int nNum)
{
    m_nPressedButton = 0;
    CGoods* pGoods = HeldGoods();
    const unsigned int nCount = pGoods ? pGoods->getEGP(EGP_CURRENTACCOUNT) : 0;
    const std::string strUUID = m_strSeeUUID;
    Close();
    // Needs a stack of at least two and a number within it: of 20 pieces, 20 may be used and 21 is
    // dropped. The count is read afresh because the stack may have changed while the number box
    // was open.
    if (pGoods && nCount > 1 && nNum <= std::max(nCount, 1u)) {
        Main()->UseGoods(strUUID.c_str(), static_cast<int>(nNum));
    }
}

// ---- Composing ----

bool CGoodDesc2Page::OfferBlessing()
{
    // True means the question is on screen and the caller must return without closing, because the
    // answers work on the popup that is still open.
    CPlayer* pMain = Main();
    const zConfigTable* pVip = GetVipListTable();
    if (!pMain || !pVip) {
        return false;
    }
    const uint32_t dwRow = pMain->GetVipLevel();
    const int nFree = pVip->cellToInt32(dwRow, "freebless");
    const int nPaid = pVip->cellToInt32(dwRow, "paybless");
    // Offered above role level 20 while at least one of the two counters is below the VIP row's
    // limit. With limits 1 free and 2 paid, use of 1 and 1 still offers; 1 and 2 does not.
    if (pMain->GetRoleLevel() <= 20 ||
        (pMain->GetVarInt("FREE_BLESS_COUNT") >= nFree && pMain->GetVarInt("PAY_BLESS_COUT") >= nPaid)) {
        return false;
    }
    AskYesNo(Text(180474), GoodDescPrayMoney, GoodDescCancelBuyGold, this);
    if (CMsgBoxPage* pBox = Box()) {
        // Closing the box without an answer is treated like No, so the popup is brought back in
        // that case too.
        pBox->SetCloseEvent(GoodDescCancelBuyGold);
    }
    return true;
}

// Composes once. The piece count is checked before the money, so a stack that is too small closes
// the popup without a blessing offer.
void CGoodDesc2Page::SpecialHeChengGoods()
{
    m_nPressedButton = 0;
    CPlayer* pMain = Main();
    CGoods* pGoods = HeldGoods();
    if (!pMain || !pGoods) {
        Close();
        return;
    }
    const int c = CompoundCount(pGoods);
    // The unsigned stack count is widened to a signed 64-bit value, so the comparison with the
    // signed table number is exact. With 5 pieces and 6 needed, the notice names 6.
    if (static_cast<int64_t>(pGoods->getEGP(EGP_CURRENTACCOUNT)) < c) {
        Close();
        NotifyNumber(30581, c);
        return;
    }
    if (m_bSpecialStone && pMain->GetMoney() < kSpecialStoneMoney) {
        if (OfferBlessing()) {
            return;
        }
        gm::TNotify(30662, "#00ccff", "", "");
    }
    // Copied before Close, because the request below needs the id after the popup has closed.
    const std::string strUUID = m_strSeeUUID;
    Close();
    pMain->CompundSpecialGoods(strUUID.c_str(), 1);
}

// Same piece check as the single compose, but it ends in the number box; the request is sent by
// UseMyNumSpecialPLHeChengGoods.
void CGoodDesc2Page::SpecialPLHeChengGoods()
{
    m_nPressedButton = 0;
    CPlayer* pMain = Main();
    CGoods* pGoods = HeldGoods();
    if (!pMain || !pGoods) {
        Close();
        return;
    }
    const int c = CompoundCount(pGoods);
    const uint32_t dwCount = pGoods->getEGP(EGP_CURRENTACCOUNT);
    if (static_cast<int64_t>(dwCount) < c) {
        Close();
        NotifyNumber(30581, c);
        return;
    }
    CInterface* pTable = Table();
    CInputNumOrTextPage* pInput = pTable ? pTable->GetInputNumOrTextPage() : nullptr;
    if (pInput && c > 0) {
        // Whole composes the stack allows: 20 pieces at 6 each give 3. The test of c above keeps
        // the divisor from being 0.
        const unsigned int k = dwCount / static_cast<unsigned int>(c);
        pInput->Open(4, Text(30617), k, 1, m_bSpecialStone ? k : 1, this, m_bSpecialStone ? kSpecialStoneMoney : 0);
    }
}

// Looks the goods up again, since it may have been used or sold while the number box was open. One
// piece or none closes the popup without a request.
void CGoodDesc2Page::UseMyNumSpecialPLHeChengGoods(unsigned int nNum)
{
    m_nPressedButton = 0;
    CPlayer* pMain = Main();
    CGoods* pGoods = HeldGoods();
    if (!pGoods || pGoods->getEGP(EGP_CURRENTACCOUNT) <= 1) {
        Close();
        return;
    }
    // Both sides are widened to 64 bits: 5000000 composes cost 5000000000, which a 32-bit product
    // could not hold.
    if (m_bSpecialStone && static_cast<uint64_t>(pMain->GetMoney()) < static_cast<uint64_t>(nNum) * kSpecialStoneMoney) {
        if (OfferBlessing()) {
            return;
        }
        gm::TNotify(30662, "#00ccff", "", "");
    }
    const std::string strUUID = m_strSeeUUID;
    Close();
    pMain->CompundSpecialGoods(strUUID.c_str(), static_cast<int>(nNum));
}

// Yes answer of the blessing offer. The page is opened with the popup passed along, which is why
// OfferBlessing leaves the popup open.
void GoodDescPrayMoney(void*)
{
    if (CGoodDesc2Page* p = Popup()) {
        GameManager::GetInstance()->OpenQIFUPage(p);
    }
}

void GoodDescCancelBuyGold(void*)
{
    CGoodDesc2Page* p = Popup();
    // The visibility test keeps a popup that was closed in the meantime from being brought back by
    // a late answer.
    if (p && p->IsVisible()) {
        p->BeginPopup();
    }
}

// ---- Pages ----

void CGoodDesc2Page::UpStarGoods()
{
    // The page gets the id, not the goods pointer. If the page is missing, the popup has still
    // been closed and nothing opens.
    CloseAndOpen([](CInterface* t, const char* id) {
        if (CChongXingPage* p = t->GetChongXingPage()) p->Open(id);
    });
}

void CGoodDesc2Page::QiangHuaGoods()
{
    CloseAndOpen([](CInterface* t, const char* id) {
        if (CQianghuaPage* p = t->GetQianghuaPage()) p->Open(id);
    });
}

void CGoodDesc2Page::HeChengGoods()
{
    // The compose page takes no goods, so both arguments are ignored; CloseAndOpen still requires
    // the goods to be held.
    CloseAndOpen([](CInterface*, const char*) { ShowStoneCompose(); });
}

void CGoodDesc2Page::InlayGoods()
{
    CloseAndOpen([](CInterface* t, const char* id) {
        if (CXiangQianPage* p = t->GetXiangQianPage()) p->Open(id);
    });
}

void CGoodDesc2Page::UpLevelGoods()
{
    CloseAndOpen([](CInterface* t, const char* id) {
        if (CEquipLevelUpPage* p = t->GetEquipLevelUpPage()) p->Open(id);
    });
}

void CGoodDesc2Page::XiLianGoods()
{
    CloseAndOpen([](CInterface* t, const char* id) {
        if (CWashRefinePage* p = t->GetWashRefinePage()) p->Open(id);
    });
}

void CGoodDesc2Page::InheritGoods()
{
    CloseAndOpen([](CInterface* t, const char* id) {
        if (CEquipInheritPage* p = t->GetEquipInheritPage()) p->Open(id);
    });
}

// Reads the guide function from the goods row while the goods is still at hand, then closes and
// runs it with empty data. Without goods, table or function name the button just closes the popup.
void CGoodDesc2Page::DuiHuanGoods()
{
    m_nPressedButton = 0;
    CGoods* pGoods = HeldGoods();
    const zConfigTable* pTable = GetGoodsTable();
    const std::string strGuide = pGoods && pTable ? pTable->cell(pGoods->GetOrigName(), "touchchanggeusefunction") : "";
    Close();
    if (!strGuide.empty()) {
        RunGuideStep(strGuide, "");
    }
}

// ---- Guides ----

void CGoodDesc2Page::TouchGuide(int nIndex)
{
    CPlayer* pMain = Main();
    if (!pMain || nIndex < 0 || nIndex >= static_cast<int>(m_guides.size())) {
        return;
    }
    // A copy, so the entry stays valid even if a call below leads to m_guides being filled anew.
    const GoodsInfoGuide g = m_guides[static_cast<size_t>(nIndex)];
    CInterface* pTable = Table();
    CCustomsSelectPage* pMap = pTable ? pTable->GetCustomsSelectPage() : nullptr;
    // Level 0 means no level gate. A negative scene rank refuses the entry as well, with the same
    // notice; without the select page the scene is not checked.
    if ((g.level != 0 && g.level > pMain->GetRoleLevel()) || (pMap && pMap->GetSceneRank(g.sceneid) < 0)) {
        gm::TNotify(40533, "#00ccff", "", "");
        return;
    }
    if (g.sceneid == 0) {
        const CGoods* pGoods = ShownGoods();
        const zConfigTable* pFrom = GetWingUpdateGoodsFromTable();
        // For the shop step the mall is given the goods' GetOrigName as guide key, provided the
        // table has a guide name for it. The key is set before the step runs so that the step can
        // already find it.
        if (g.touchfunction == "goods_touch_shop" && pGoods && pFrom &&
            *pFrom->cell(pGoods->GetOrigName(), "guidename") != '\0') {
            if (CShoppingMallPage* pMall = pTable ? pTable->GetShoppingMallPage() : nullptr) {
                pMall->m_strGuideKey = pGoods->GetOrigName();
            }
        }
        RunGuideStep(g.touchfunction, "");
        return;
    }
    if (g.sceneid > 0) {
        if (CMiniMapPage* pMini = pTable ? pTable->GetMiniMapPage() : nullptr) {
            // Stored before the step runs, so the target is in place when the step leads to the
            // mini map.
            pMini->m_nPendingTarget = g.sceneid;
        }
    }
    char szScene[32];
    // The script step takes text, so scene 105 is passed as "105".
    std::snprintf(szScene, sizeof(szScene), "%d", g.sceneid);
    RunGuideStep(g.touchfunction, szScene);
}
