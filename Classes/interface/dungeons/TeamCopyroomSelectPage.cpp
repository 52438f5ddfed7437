// Team copy room page.
//   Opening: Create, Open, InitData, SetNoticeCopyRoom, Close
//   Frame: Render, BackgroundRender, EnterRoom (a release on the selected button)
//   Input: HandleInput, the touches, the question's answers

#include "interface/dungeons/TeamCopyroomSelectPage.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/PageFunctions.h"
#include "interface/PageHelpers.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/dungeons/NewSceneSelectPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/BossDescPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/social/MyTeamMiniPage.h"
#include "platform/linux/CCDevice.h"
#include "scene/Player.h"
#include "scene/SceneConfigMgr.h"
#include "touch_dispatcher/CCTouch.h"
#include "utility/FormatCut.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxResource/vxResource.h"
#include "vxTime.h"
#include "vxUI/vxButton.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"

int (*CTeamCopyroomSelectPage::s_pfnNetType)() = cc::GetCurNetType;

namespace {

using pages::Main;
using pages::Text;
using pages::Pages;

CTeamCopyroomSelectPage* Page() { return pages::Get(&CInterface::GetTeamCopyroomSelectPage); }

using pages::Clicked;

// Goods types 1-3, 5-7 and 10-13 get a quality frame.
bool FramedType(int nType) { return nType >= 0 && nType <= 13 && ((0x3CEEu >> nType) & 1u) != 0; }

// Entries "a:b[:c]" of a drop cell, split at "@" then ":".
std::vector<std::vector<std::string>> Entries(const char* pszCell)
{
    std::vector<std::vector<std::string>> out;
    std::vector<std::string> entries;
    vx::resource::stringtok(entries, pszCell ? pszCell : "", "@");
    for (const std::string& e : entries) {
        std::vector<std::string> fields;
        vx::resource::stringtok(fields, e, ":");
        out.push_back(fields);
    }
    return out;
}

unsigned int Reload(unsigned int hOld, const char* pszFile)
{
    vx::graphics::DeleteTexture(hOld);
    return vx::graphics::CreateTexture(pszFile, false);
}

}  // namespace

void OpenSelectPage(void* pRoom)
{
    if (CTeamCopyroomSelectPage* p = Page()) p->OpenSelectS(pRoom);
}

void CloseScelectPage(void*)
{
    CTeamCopyroomSelectPage* p = Page();
    if (!p) {
        return;
    }
    p->m_nSelected = 0;
    p->m_fClickX = p->m_fClickY = 0.0f;
    p->m_fBeganX = p->m_fBeganY = 0.0f;
    p->m_bNetQuestion = false;
    if (p->IsVisible()) p->BeginPopup();
}

CTeamCopyroomSelectPage::~CTeamCopyroomSelectPage()
{
    for (unsigned int h : {m_hS, m_hA, m_hB, m_hLeft, m_hRight}) vx::graphics::DeleteTexture(h);
}

// ---- Opening ----

bool CTeamCopyroomSelectPage::Create(const char* pszFile)
{
    if (!vx::ui::Dialog::Create(pszFile)) {
        return false;
    }
    Center(true, true);
    if (vx::ui::Window* w = GetControl(4004)) w->SetWindowText("");
    m_pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    m_animLeft.dwAnimID = 39;
    m_animRight.dwAnimID = 40;
    m_animNotice.dwAnimID = 16;
    return true;
}

int CTeamCopyroomSelectPage::InitData()
{
    CPlayer* pMain = Main();
    const zConfigTable* pPass = GetCustomsPassInformationTable();
    if (!pMain || !pPass) {
        return 0;
    }
    m_mapRooms.clear();
    const zConfigTable* pGoods = GetGoodsTable();
    auto goods = [pGoods](const std::string& key) {
        REWRDGOODS g;
        if (pGoods) {
            const char* k = key.c_str();
            g.icon = pGoods->cellToUInt32(k, "iconid");
            g.imageset = pGoods->cellToUInt32(k, "imagesetid");
            g.framed = FramedType(pGoods->cellToInt32(k, "goodstype"));
            g.quality = pGoods->cellToUInt32(k, "pinzhi");
            if (g.quality > 4) g.quality = 0;
        }
        return g;
    };
    for (const auto& row : pPass->rows()) {
        const char* key = row.first.c_str();
        if (pPass->cellToInt32(key, "SCENEDIFFICULTY") != 1) {
            continue;
        }
        tagCopyroomInfo room;
        room.sceneid = vx::math::str2uint32(key);
        room.name = Text(pPass->cellToInt32(key, "SCENENAMEID"));
        room.headimageset = pPass->cellToInt32(key, "BOSSHEADPICINDEX");
        room.headicon = pPass->cellToInt32(key, "BOSSHEADICON");
        for (const std::vector<std::string>& f : Entries(pPass->cell(key, "SCENEDROPGOODSNAME1"))) {
            if (f.size() == 2) room.drops.push_back(goods(f[0]));
        }
        const char* pszOcc = pPass->cell(key, "SCENEDROPGOODSNAME2");
        if (pszOcc && *pszOcc) {
            for (const std::vector<std::string>& f : Entries(pszOcc)) {
                if (f.size() == 3 && std::atoi(f[0].c_str()) == static_cast<int>(pMain->GetOcupation())) {
                    room.drops.push_back(goods(f[1]));
                }
            }
        }
        SceneConfig* pConfig = nullptr;
        for (ESCENELEVEL e : {ESCENELEVEL_EASY, ESCENELEVEL_HARD, ESCENELEVEL_DREAM}) {
            if ((pConfig = SceneConfigMgr::GetInstance()->getSceneConfig(room.sceneid, e)) != nullptr) break;
        }
        if (room.sceneid == 0 || !pConfig) {
            continue;
        }
        room.mapid = pConfig->mapid;
        room.score = std::max(pMain->GetMapScrore(room.mapid, static_cast<int>(room.sceneid)), 0);
        m_mapRooms[room.sceneid] = room;
    }
    return m_mapRooms.empty() ? 0 : 1;
}

void CTeamCopyroomSelectPage::Open(bool bCheckTeam)
{
    CPlayer* pMain = Main();
    if (bCheckTeam && pMain && pMain->IsMeInTeam()) {
        CInterface* t = Pages();
        if (CMyTeamMiniPage* p = t ? t->GetMyTeamMiniPage() : nullptr) p->TouchBg();
        return;
    }
    PlayUiSoundEffect(1);
    if (InitData() != 1 || !Main() || !GetVipListTable()) {
        return;
    }
    m_hS = Reload(m_hS, "interfacetexture/s.png");
    m_hA = Reload(m_hA, "interfacetexture/a.png");
    m_hB = Reload(m_hB, "interfacetexture/b.png");
    m_hLeft = Reload(m_hLeft, "interfacetexture/beijing_3.jpg");
    m_hRight = Reload(m_hRight, "interfacetexture/beijing_4.jpg");
    m_fBeganX = m_fBeganY = m_fClickX = m_fClickY = 0.0f;
    m_nSelected = 0;
    m_nNoticeRoom = 0;
    m_animLeft.dwCurTime = m_animRight.dwCurTime = vx::time::GetCurTime();
    const float last = m_mapRooms.empty() ? 0.0f : static_cast<float>(m_mapRooms.size() - 1);
    m_fOffset = Home() - last * Pitch();
    ChangeLeftRightXposLimit();
    vx::ui::Static::QueryStyleImageRectIndex(0, "DialogNormal3", m_wDialog);
    BeginPopup();
}

float CTeamCopyroomSelectPage::Pitch() { return hud::Rect(this, 3001).left - hud::Rect(this, 3000).left; }

float CTeamCopyroomSelectPage::Home() { return hud::Rect(this, 3000).left - hud::Rect(this, 2001).left; }

void CTeamCopyroomSelectPage::ChangeLeftRightXposLimit()
{
    const float home = Home();
    if (m_fOffset >= home) {
        m_fOffset = home;
    }
    const float limit = static_cast<float>(m_mapRooms.size()) * Pitch() - hud::Width(hud::Rect(this, 2001));
    // Fewer rooms than fill the strip make the limit negative: this clamp then
    // wins and the last column ends at the strip's right edge.
    if (std::fabs(m_fOffset) >= limit) {
        m_fOffset = -limit;
    }
}

void CTeamCopyroomSelectPage::SetNoticeCopyRoom(unsigned int nSceneID)
{
    m_nNoticeRoom = nSceneID;
    m_animNotice.dwAnimID = 16;
    m_animNotice.dwCurTime = vx::time::GetCurTime();
    int index = 0, i = 0;
    for (const auto& room : m_mapRooms) {
        if (room.first == nSceneID) {
            index = i;
            break;
        }
        ++i;
    }
    m_fOffset = Home() - static_cast<float>(index) * Pitch();
    ChangeLeftRightXposLimit();
}

void CTeamCopyroomSelectPage::Close()
{
    ShowWindow(false);
    for (unsigned int* h : {&m_hS, &m_hA, &m_hB, &m_hLeft, &m_hRight}) {
        vx::graphics::DeleteTexture(*h);
        *h = 0;
    }
}

// ---- Frame ----

RECTF CTeamCopyroomSelectPage::ButtonRect(int i)
{
    const RECTF strip = hud::Rect(this, 2001);
    const RECTF btn = hud::Rect(this, 4400);
    const float w = hud::Width(hud::Rect(this, 3000));
    const float x = m_fOffset + static_cast<float>(i) * Pitch() + (w - hud::Width(btn)) / 2.0f + strip.left;
    return RECTF{x, x + hud::Width(btn), btn.top, btn.top + hud::Height(btn)};
}

void CTeamCopyroomSelectPage::BackgroundRender()
{
    hud::Halves(m_hLeft, m_hRight);
    hud::Icon(0, 29, hud::Rect(this, 2002));
    hud::Icon(0, 30, hud::Rect(this, 2004));
    hud::Icon(0, 31, hud::Rect(this, 2006));
    CPlayer* pMain = Main();
    if (!pMain || !m_pFont) {
        return;
    }
    const tagPlayerProperty& prop = pMain->GetPlayerProperty();
    char sz[3][64];
    FormatCut(sz[0], sizeof(sz[0]), "%d", static_cast<int>(pMain->GetGold()));
    FormatCut(sz[1], sizeof(sz[1]), "%d", static_cast<int>(pMain->GetMoney()));
    FormatCut(sz[2], sizeof(sz[2]), "%d/%d", pMain->GetVarInt("VIT_POINT"), static_cast<int>(prop.maxvit + prop.vitadd));
    const unsigned int nBoxes[3] = {2003, 2005, 2007};
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    for (int k = 0; k < 3; ++k) {
        const RECTF rc = hud::Rect(this, nBoxes[k]);
        hud::Icon(25, 21, rc);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(rc.left + 5.0f, rc.top + (hud::Height(rc) - fs) / 2.0f, sz[k], 0xFFFFFFFFu, 1.0f);
        m_pFont->EndRenderText();
    }
}

void CTeamCopyroomSelectPage::Render()
{
    if (!IsVisible() || !m_pFont) {
        return;
    }
    BackgroundRender();
    vx::ui::Dialog::Render();
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const RECTF strip = hud::Rect(this, 2001);
    const float stripW = hud::Width(strip), stripH = hud::Height(strip);
    const float pitch = Pitch();
    const float w = hud::Width(hud::Rect(this, 3000));
    const float fs = static_cast<float>(m_pFont->GetFontSize());
    const uint32_t dt = vx::time::GetTimeElapse();
    // Centred in the column at the level of control c, in strip coordinates.
    auto centred = [&](float x, unsigned int c) {
        const RECTF rc = hud::Rect(this, c);
        const float l = x + (w - hud::Width(rc)) / 2.0f;
        const float b = rc.top - strip.top;
        return RECTF{l, l + hud::Width(rc), b, b + hud::Height(rc)};
    };
    const RECTF first = hud::Rect(this, 2010);
    const RECTF size = hud::Rect(this, 2011);
    vx::graphics::BeginClipRectRender(&strip, 142);
    int i = 0;
    for (auto& entry : m_mapRooms) {
        tagCopyroomInfo& room = entry.second;
        const float x = m_fOffset + static_cast<float>(i) * pitch;
        const int index = i++;
        if (x + pitch <= 0.0f) continue;
        if (x >= stripW) break;
        hud::Icon(28, 0, RECTF{x, x + w, 0.0f, stripH});
        const unsigned int hRate = room.score == 3 ? m_hS : room.score == 2 ? m_hA : room.score == 1 ? m_hB : 0;
        if (hRate) {
            const RECTF rc = centred(x, 4000);
            vx::graphics::RenderTexture(rc.left, rc.top, hud::Width(rc), hud::Height(rc), 0xFFFFFFFFu, hRate, false);
        }
        hud::Icon(static_cast<unsigned int>(room.headimageset), static_cast<unsigned int>(room.headicon),
                  centred(x, 4100));
        hud::Icon(115, 18, centred(x, 4200), 0x80FFFFFFu);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(x + (w - m_pFont->GetRichTextWidth(room.name.c_str())) / 2.0f,
                            hud::Rect(this, 4201).top - strip.top, room.name.c_str(), 0xFF000000u, 1.0f);
        m_pFont->EndRenderText();
        for (size_t k = 0; k < room.drops.size(); ++k) {
            const REWRDGOODS& g = room.drops[k];
            const float l = first.left + x + static_cast<float>(k) * (hud::Width(size) + 10.0f);
            const RECTF rc{l, l + hud::Width(size), first.top, first.top + hud::Height(size)};
            if (g.framed) hud::Icon(15, g.quality + 4, hud::Grow(rc, 5.0f));
            hud::Icon(g.imageset, g.icon, rc);
        }
        // The room choice is made here, in the frame, from the touch points.
        const RECTF button = ButtonRect(index);
        if ((m_fBeganX > 0.0f || (m_fBeganY > 0.0f && m_nSelected == 0)) &&
            hud::Inside(button, m_fBeganX, m_fBeganY)) {
            if (m_nSelected != room.sceneid) PlayUiSoundEffect(3);
            m_nSelected = room.sceneid;
        }
        if (m_nSelected == room.sceneid && (m_fClickX > 0.0f || m_fClickY > 0.0f) &&
            hud::Inside(button, m_fClickX, m_fClickY)) {
            EnterRoom(room);
            if (!IsVisible()) {
                vx::graphics::EndClipRectRender();
                return;
            }
        }
        const RECTF local = hud::Moved(button, -strip.left, -strip.top);
        const bool bSelected = m_nSelected == room.sceneid;
        const RECTF drawn = bSelected ? hud::Grow(local, 2.0f) : local;
        hud::Icon(0, bSelected ? 110 : 109, drawn);
        const char* pszEnter = Text(30441);
        m_pFont->BeginRenderText();
        m_pFont->RenderText(x + (w - m_pFont->GetRichTextWidth(pszEnter)) / 2.0f,
                            local.top + (hud::Height(local) - fs) / 2.0f, pszEnter, 0xFF000000u, 1.0f);
        m_pFont->EndRenderText();
        if (m_nNoticeRoom != 0 && m_nNoticeRoom == room.sceneid) {
            m_animNotice.dwCurTime += dt;
            pUI->DrawSequenceAnim(drawn.left, drawn.top, hud::Width(drawn), hud::Height(drawn), m_animNotice,
                                  0xFFFFFFFFu);
        }
    }
    vx::graphics::EndClipRectRender();
    if (m_fOffset < Home()) {
        m_animLeft.dwCurTime += dt;
        const RECTF rc = hud::Rect(this, 5000);
        pUI->DrawSequenceAnim(rc.left, rc.top, m_animLeft, 0xFFFFFFFFu, 1.0f);
    }
    if (std::fabs(m_fOffset) < static_cast<float>(m_mapRooms.size()) * pitch - stripW) {
        m_animRight.dwCurTime += dt;
        const RECTF rc = hud::Rect(this, 5001);
        pUI->DrawSequenceAnim(rc.left, rc.top, m_animRight, 0xFFFFFFFFu, 1.0f);
    }
    CPlayer* pMain = Main();
    const zConfigTable* pVip = GetVipListTable();
    const int P = pVip && pMain ? pVip->cellToInt32(pMain->GetPlayerProperty().viplevel, "partytimes") : 0;
    const int U = pMain ? pMain->GetVarInt("FM_HARD_SCENE_REWARD") : 0;
    char sz[64];
    FormatCut(sz, sizeof(sz), "%d/%d", P - U < 0 ? 0 : P - U, P);
    const RECTF label = hud::Rect(this, 2008);
    const RECTF count = hud::Rect(this, 2009);
    m_pFont->BeginRenderText();
    // Outlined light: the black label and dark red count stand on the blue plate.
    m_pFont->RenderText(label.left, label.top, Text(40668), 0xFF000000u, 0xFFFFFFFFu, 1.0f, 1.0f);
    m_pFont->RenderText(count.left, count.top, sz, 0xFF682828u, 0xFFFFFFFFu, 1.0f, 1.0f);
    m_pFont->EndRenderText();
    DrawControl();
    hud::Icon(5, 25, hud::Rect(this, 4002));
    hud::Icon(25, 16, hud::Rect(this, 4003));
    if (vx::ui::Window* pText = GetControl(4004)) {
        pText->m_fTextScale = 0.9f;
        hud::SetText(pText, Text(180600));
    }
}

void CTeamCopyroomSelectPage::EnterRoom(const tagCopyroomInfo& room)
{
    GameManager* pManager = GameManager::GetInstance();
    CPlayer* pMain = Main();
    CInterface* t = Pages();
    if (pMain && pMain->IsMiningInRole()) {
        pManager->TNotify(180128, "#00ccff", "", "");
        Close();
        return;
    }
    if (pMain && pMain->InGuaJi()) {
        pManager->TNotify(183000, "#00ccff", "", "");
        Close();
        return;
    }
    if (!pManager->GetGuideMonster()) {
        CMsgBoxPage* pBox = t ? t->GetMsgBoxPage() : nullptr;
        if (pMain && pMain->GetLevel() >= 25 && s_pfnNetType() != 0 && !m_bNetQuestion) {
            m_bNetQuestion = true;
            if (pBox) {
                pBox->Open(40199u, 40200u, 40201u, 0u, EMSG_YESNO, OpenSelectPage, CloseScelectPage, 40204u, 40203u,
                           30140u, false, false);
                const tagRoomParam param{room.mapid, room.score};
                pBox->SetParamYes(&param, static_cast<int>(sizeof(param)));
                pBox->SetParentDlg(this);
                pBox->SetCloseEvent(CloseScelectPage);
            }
            m_fClickX = m_fClickY = 0.0f;
            return;
        }
        if (pBox && pBox->IsVisible()) {
            return;
        }
    }
    if (CNewSceneSelectPage* pStage = t ? t->GetNewSceneSelectPage() : nullptr) {
        pStage->Open(static_cast<int>(m_nSelected), room.score, room.mapid, 0, CNewSceneSelectPage::PAGEOPENFROM_TEAMCOPY);
    }
    m_fClickX = m_fClickY = 0.0f;
    Close();
}

void CTeamCopyroomSelectPage::OpenSelectS(void* pRoom)
{
    tagRoomParam param{0, 0};
    if (pRoom) std::memcpy(&param, pRoom, sizeof(param));
    CInterface* t = Pages();
    if (CNewSceneSelectPage* pStage = t ? t->GetNewSceneSelectPage() : nullptr) {
        pStage->Open(static_cast<int>(m_nSelected), param.score, param.mapid, 0,
                     CNewSceneSelectPage::PAGEOPENFROM_TEAMCOPY);
    }
    m_fClickX = m_fClickY = 0.0f;
    m_bNetQuestion = false;
    Close();
}

// ---- Input ----

void CTeamCopyroomSelectPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    CInterface* t = Pages();
    if (Clicked(this, 10001)) {
        PlayUiSoundEffect(2);
        CBossDescPage* p = t ? t->GetBossDescPage() : nullptr;
        char szID[16];
        FormatCut(szID, sizeof(szID), "%d", 184100);
        if (p && p->Init(szID, this) == 1) p->Open();
    } else if (Clicked(this, 10000)) {
        PlayUiSoundEffect(2);
        if (CLuaActivityPage* p = t ? t->GetLuaActivityPage() : nullptr) p->DetectLuaActivityPage();
        Close();
        m_mapRooms.clear();
    }
}

bool CTeamCopyroomSelectPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (!pTouch) {
        return true;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    m_nSelected = 0;
    if (hud::Inside(hud::Rect(this, 2001), pt.x, pt.y)) {
        m_fBeganX = pt.x;
        m_fBeganY = pt.y;
    }
    m_fClickX = m_fClickY = 0.0f;
    return true;
}

bool CTeamCopyroomSelectPage::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (!pTouch) {
        return true;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    const cc::CCPoint prev = pTouch->getPreviousLocation();
    if (std::fabs(m_fBeganX - pt.x) > 50.0f) {
        m_fBeganX = m_fBeganY = 0.0f;
        m_nSelected = 0;
        const RECTF strip = hud::Rect(this, 2001);
        if (hud::Inside(strip, pt.x, pt.y) && hud::Inside(strip, prev.x, prev.y)) {
            m_fOffset += pt.x - prev.x;
        }
    }
    ChangeLeftRightXposLimit();
    return true;
}

bool CTeamCopyroomSelectPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch) {
        return true;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    if (hud::Inside(hud::Rect(this, 2001), pt.x, pt.y) && std::fabs(m_fBeganX - pt.x) <= 50.0f) {
        m_fClickX = pt.x;
        m_fClickY = pt.y;
    } else {
        m_fBeganX = m_fBeganY = 0.0f;
        m_nSelected = 0;
    }
    return true;
}
