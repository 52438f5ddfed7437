/*
 * Shows an NPC's dialogue for a waiting Lua coroutine and brings the player's answer back to the
 * scripts. TalkBoxEx keeps the coroutine, fills the controls and calls Open; from then on
 * HandleInput either passes an option's label on through ChooseOption or finishes through EndTalk,
 * which resumes the coroutine itself. The touch handlers set highlight flags for Render and make
 * no choice. m_pLuaState is the link to the waiting script and is cleared before that script runs
 * again.
 */
#include "interface/hud/NpcTalkBoxPage.h"

extern "C" {
#include <lua.h>
}

#include <string>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginBoxes.h"
#include "LuaInterface/LuaCallbackManage.h"
#include "LuaInterface/LuaProtect.h"
#include "LuaInterface/ToLuaScript.h"
#include "LuaInterface/ToLuaScriptMgr.h"
#include "scene/PathAStar.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxTextEx.h"
#include "vxUI/vxUIManager.h"

namespace {

// Option index to control id. The first button lies outside the run of the others, so an id can't
// be computed from the index: option 0 is 2000, option 2 is 3004.
const unsigned int kOptionIDs[NpcTalkBoxPage::kOptionCount] = {2000, 3003, 3004, 3005, 3006};
// The answer a script gets when the box closes under it.
const char kClosedAnswer[] = "{\"ret\":-1}";

}  // namespace

NpcTalkBoxPage::~NpcTalkBoxPage()
{
    FreePicture();
}

bool NpcTalkBoxPage::Create(const char* pszFile)
{
    const bool bLoaded = vx::ui::Dialog::Create(pszFile);
    for (unsigned int nID : {2001u, 2002u}) {
        if (vx::ui::Window* p = GetControl(nID)) {
            p->SetTextAlign(vx::ui::ALIGN_HOR_LEFT, vx::ui::ALIGN_VER_TOP);
        }
    }
    // The line height exists on TextEx alone; when the layout gives 2001 another type the cast
    // answers null and the step is skipped.
    if (vx::ui::TextEx* pText = dynamic_cast<vx::ui::TextEx*>(GetControl(2001))) {
        pText->SetLineHeight(30);
    }
    for (int i = 0; i < kOptionCount; ++i) {
        if (vx::ui::Window* p = Option(i)) {
            p->SetTextAlign(vx::ui::ALIGN_HOR_LEFT, vx::ui::ALIGN_VER_CENTER);
        }
    }
    m_continueAnim.dwAnimID = 21;
    return bLoaded;
}

vx::ui::Window* NpcTalkBoxPage::Option(int nIndex)
{
    return nIndex >= 0 && nIndex < kOptionCount ? GetControl(kOptionIDs[nIndex]) : nullptr;
}

void NpcTalkBoxPage::LoadPicture(const char* pszPath)
{
    // The previous picture is released on each load, also when the new path is empty, so an empty
    // path ends with no new picture being created.
    FreePicture();
    if (pszPath && *pszPath) {
        m_hPicture = vx::graphics::CreateTexture(pszPath);
    }
}

void NpcTalkBoxPage::FreePicture()
{
    vx::graphics::DeleteTexture(m_hPicture);
}

void NpcTalkBoxPage::TalkBoxEx(lua_State* L, int nTitleID, int nTextID, std::vector<tagString_String>& options,
                               std::string strPicture)
{
    m_pLuaState = L;
    for (unsigned int nID : {2002u, 2001u}) {
        if (vx::ui::Window* p = GetControl(nID)) {
            hud::SetText(p, hud::Text(nID == 2002u ? nTitleID : nTextID));
            p->ShowWindow(true);
        }
    }
    // All buttons are hidden before the new labels go in; otherwise a talk with two options would
    // still show the third button of an earlier, longer one.
    for (int i = 0; i < kOptionCount; ++i) {
        if (vx::ui::Window* p = Option(i)) {
            p->ShowWindow(false);
        }
    }
    // Option i always goes to button i, so an empty label keeps its place.
    for (size_t i = 0; i < options.size() && i < static_cast<size_t>(kOptionCount); ++i) {
        vx::ui::Window* p = Option(static_cast<int>(i));
        if (p && !options[i].first.empty()) {
            p->SetWindowText(options[i].first.c_str());
            p->ShowWindow(true);
        }
    }
    if (!strPicture.empty()) {
        LoadPicture(strPicture.c_str());
    }
    if (vx::ui::Window* p = GetControl(4000)) {
        p->ShowWindow(false);
    }
    Open();
}

void NpcTalkBoxPage::Open()
{
    // The tapped NPC's picture wins over the one the script named.
    LoadPicture(m_strNpcPicPath.c_str());
    m_nSelected = 0;
    m_nGlowAlpha = 255;
    m_bGlowFalling = true;
    m_bOptionPressed = false;
    m_bContinuePressed = false;
    // With the box already on screen a new talk renews the picture and the highlight state but
    // doesn't begin a second popup or repeat the opening sound.
    if (IsVisible()) {
        return;
    }
    PlayUiSoundEffect(1);
    BeginPopup();
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal", m_wStaticNormal);
    vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStaticNormal1);
    CInterface* pTable = gm::GetInterface();
    vx::ui::Dialog* pTaskLog = pTable ? pTable->GetPage(43) : nullptr;
    if (pTaskLog && pTaskLog->IsVisible()) {
        pTaskLog->Close();
    }
}

// Takes the box off the screen without answering the script: a coroutine in m_pLuaState stays
// suspended. EndTalk is the way to close with an answer.
void NpcTalkBoxPage::CloseReleasePic()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Another dialog may have become the popup meanwhile; ending the popup unchecked would close
    // that one instead.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    FreePicture();
}

void NpcTalkBoxPage::EndTalk()
{
    // The state moves into a local and the member is cleared first. A Close that comes in while
    // the callbacks below run then finds null, and a talk opened by them can store its own state
    // without losing it here.
    lua_State* L = m_pLuaState;
    m_pLuaState = nullptr;
    CToLuaScriptMgr* pScripts = CToLuaScriptMgr::GetInstance();
    luaYieldCB* pWait = nullptr;
    // The manager is asked whether it still knows the state before lua_status reads it, and a
    // state that isn't suspended in a yield must not be resumed.
    if (L && pScripts->IsRegistered(L) && lua_status(L) == LUA_YIELD) {
        pWait = pScripts->FindCB(L);
    }
    // Hidden first: the answered script may open the next talk at once.
    CloseReleasePic();
    LuaCallbackManage::GetInstance()->OnTalkBoxSelect("-1");
    if (pWait) {
        // Unlinked before the resume, so the wait can never answer a second time.
        pScripts->RemoveCB(pWait);
        // The answer counts as one resume argument when the push succeeded, else the script
        // resumes with none. Status 0 means it ran to its end and LUA_YIELD that it waits again,
        // perhaps in the next talk; other values are errors and get logged.
        const int nStatus = lua_resume(L, LuaPushTextProtected(L, kClosedAnswer) ? 1 : 0);
        if (nStatus != 0 && nStatus != LUA_YIELD) {
            LuaLogError(L, "talk box");
        }
    }
}

void NpcTalkBoxPage::Close()
{
    EndTalk();
}

void NpcTalkBoxPage::ChooseOption(int nIndex)
{
    vx::ui::Window* p = Option(nIndex);
    if (!p) {
        return;
    }
    // The label itself is the answer, not the index. It is copied because a script called below
    // may open the next talk and change this button's text.
    const std::string strLabel = p->GetWindowText();
    CToLuaScriptMgr::GetInstance()->ontalboxselected(strLabel.c_str());
    LuaCallbackManage::GetInstance()->OnTalkBoxSelect(strLabel.c_str());
}

void NpcTalkBoxPage::HandleInput()
{
    if (!IsVisible()) {
        return;
    }
    if (loginui::Clicked(GetControl(1000))) {
        PlayUiSoundEffect(2);
        EndTalk();
        return;
    }
    // One click is handled per call: the return keeps a script's newly filled buttons from being
    // tested in the same pass.
    for (int i = 0; i < kOptionCount; ++i) {
        vx::ui::Window* p = Option(i);
        if (p && loginui::Clicked(p) && p->IsVisible()) {
            m_nSelected = i;
            PlayUiSoundEffect(8);
            ChooseOption(i);
            return;
        }
    }
    if (loginui::Clicked(GetControl(4000))) {
        PlayUiSoundEffect(8);
        vx::ui::Window* pFirst = Option(0);
        // Continue stands for the first option when that is shown; in a talk without it, it closes
        // the box with the -1 answer.
        if (pFirst && pFirst->IsVisible()) {
            ChooseOption(0);
        } else {
            EndTalk();
        }
    }
}

void NpcTalkBoxPage::Render()
{
    if (!IsVisible()) {
        return;
    }
    vx::ui::Dialog::Render();
    const RECTF rcPic = hud::Rect(this, 3007);
    // The size of 128 x 128 serves as the source area when the handle yields no texture object.
    // RECTF lists left, right, top, bottom, hence the order 0, w, 0, h below.
    float w = 128.0f;
    float h = 128.0f;
    if (cc::CCTexture2D* pTex = m_hPicture ? vx::graphics::GetTexture(m_hPicture) : nullptr) {
        w = static_cast<float>(pTex->getPixelsWide());
        h = static_cast<float>(pTex->getPixelsHigh());
    }
    if (m_hPicture) {
        const RECTF src{0.0f, w, 0.0f, h};
        vx::graphics::RenderTexture(rcPic.left, rcPic.top, hud::Width(rcPic), hud::Height(rcPic), 0xFFFFFFFF,
                                    m_hPicture, &src, true, false, false);
    }
    hud::Icon(0, 135, hud::Rect(this, 1001));
    if (vx::ui::Window* pTitle = GetControl(2002)) {
        pTitle->Render();
    }
    // The highlight goes first, then the button frames, and the labels follow after the batch has
    // ended, so that the text lies on top of both.
    vx::ui::Static::DrawImageBegin(0);
    if (m_bOptionPressed) {
        vx::ui::Static::DrawImage(hud::Grow(hud::Rect(Option(m_nSelected)), 30.0f, 5.0f), m_wStaticNormal, false,
                                  0xFFFFFFFF);
    }
    for (int i = 0; i < kOptionCount; ++i) {
        vx::ui::Window* p = Option(i);
        if (p && p->IsVisible()) {
            vx::ui::Static::DrawImage(hud::Grow(hud::Rect(p), 30.0f, 0.0f), m_wStaticNormal1, false, 0xFFFFFFFF);
        }
    }
    vx::ui::Static::DrawImageEnd();
    for (int i = 0; i < kOptionCount; ++i) {
        vx::ui::Window* p = Option(i);
        if (p && p->IsVisible()) {
            p->Render();
        }
    }
    vx::ui::Window* pContinue = GetControl(4000);
    if (pContinue && pContinue->IsVisible()) {
        // The glow changes by one alpha unit per two milliseconds: a 16 ms frame moves it by 8,
        // and the way from 255 down to 10 takes about half a second. Each end is clamped before
        // the direction turns.
        const int nStep = static_cast<int>(vx::time::GetTimeElapse() / 2);
        if (m_bGlowFalling) {
            m_nGlowAlpha -= nStep;
            if (m_nGlowAlpha <= 10) {
                m_nGlowAlpha = 10;
                m_bGlowFalling = false;
            }
        } else {
            m_nGlowAlpha += nStep;
            if (m_nGlowAlpha >= 255) {
                m_nGlowAlpha = 255;
                m_bGlowFalling = true;
            }
        }
        const RECTF rc = hud::Rect(pContinue);
        // The alpha goes into the top byte over white: 255 gives 0xFFFFFFFF and 10 gives
        // 0x0AFFFFFF. The clamping above keeps it within that byte.
        const uint32_t dwGlow = (static_cast<uint32_t>(m_nGlowAlpha) << 24) | 0xFFFFFFu;
        hud::Icon(5, 2, hud::Grow(rc, m_bContinuePressed ? 40.0f : 20.0f), dwGlow);
        hud::Icon(0, 192, m_bContinuePressed ? hud::Grow(rc, 20.0f) : rc);
        if (!m_bContinuePressed) {
            m_continueAnim.dwCurTime += vx::time::GetTimeElapse();
            vx::ui::Manager::GetInstance()->DrawSequenceAnim(rc.left - 20.0f, rc.bottom + 20.0f, m_continueAnim,
                                                             0xFFFFFFFF, 1.0f);
        }
    }
}

bool NpcTalkBoxPage::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (vx::ui::Manager::GetInstance()->IsEditMode() || PathAStar::IsEditMode() || !pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    vx::ui::Window* pContinue = GetControl(4000);
    if (pContinue && pContinue->IsVisible() && hud::Inside(hud::Rect(pContinue), pt.x, pt.y)) {
        m_bContinuePressed = true;
        // Continue will choose the first option when that is visible, so the option highlight
        // comes on together with the button's own.
        vx::ui::Window* pFirst = Option(0);
        if (pFirst && pFirst->IsVisible()) {
            m_bOptionPressed = true;
        }
    }
    for (int i = 0; i < kOptionCount; ++i) {
        vx::ui::Window* p = Option(i);
        if (p && p->IsVisible() && hud::Inside(hud::Rect(p), pt.x, pt.y)) {
            m_nSelected = i;
            m_bOptionPressed = true;
        }
    }
    return bResult;
}

bool NpcTalkBoxPage::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    m_bOptionPressed = false;
    m_bContinuePressed = false;
    return bResult;
}

void NpcTalkBoxPage::SetNpcHalfBodyPicName(unsigned int nMonsterID)
{
    // Open reads this path, so it has to be set before the talk opens. Without the monster table
    // the path is empty and Open loads no picture.
    zConfigTable* pTable = GetMonsterTable();
    m_strNpcPicPath = pTable ? pTable->cell(nMonsterID, "NPC_HALFBODY_PIC") : "";
}

RECTF NpcTalkBoxPage::GetSelectControlRectf(int nIndex)
{
    return hud::Rect(Option(nIndex));
}
