/*
 * Plays a text script against the running game, turning lines into steps and steps into SDL mouse,
 * finger and text events, key dispatches or direct calls on pages. Parse fills the step list and,
 * for way-out steps, a list of proofs tied to a step's index; Step then works on the current step
 * once a frame and moves on when it is done. Server messages arrive between frames through OnMsg,
 * which leaves marks that the waiting steps and the proofs look up later. Checks and screenshots
 * are only requested here: the runner collects them with TakeCheck and TakeScreenshot. The first
 * failure sets a flag that stops further steps.
 */
#include "InputScript.h"

#include <SDL2/SDL.h>

extern "C" {
#include <lua.h>
}

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "CCDirector.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "game/MsgObserver.h"
#include "interface/dungeons/WorldMapPage.h"
#include "interface/equipment/EquipLevelUpPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/generals/PartnerSystemPage.h"
#include "interface/login/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "net/Command.h"
#include "net/MsgReader.h"
#include "platform/linux/CCEGLView.h"
#include "LuaInterface/ScriptRemoteCall.h"
#include "LuaInterface/LuaProtect.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxListBox.h"
#include "vxUI/vxUIManager.h"

namespace {

// Together these bound a script to 10000 lines of 1024 bytes. Load applies them to the whole text
// as 10000 * 1025 bytes, the extra byte being the line end, and Parse applies them line by line.
constexpr size_t kMaxLines = 10000;
constexpr size_t kMaxLineBytes = 1024;
// The frame limit of a waiting step whose line gives none.
constexpr long kDefaultWaitFrames = 900;

// Accepts a text that is one decimal number from nMin to nMax, both included. On failure *pOut
// keeps its value, so a caller's default survives.
bool ParseLong(const std::string& strText, long nMin, long nMax, long* pOut)
{
    if (strText.empty()) {
        return false;
    }
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    char* pEnd = nullptr;
    const long n = std::strtol(strText.c_str(), &pEnd, 10);
    // The end pointer must have reached the terminator: "12x" stops at the x and is refused.
    if (errno != 0 || *pEnd != '\0' || n < nMin || n > nMax) {
        return false;
    }
    *pOut = n;
    return true;
}

// A screenshot's name becomes a file name: no paths.
bool IsShotName(const std::string& strName)
{
    if (strName.empty() || strName.size() > 63) {
        return false;
    }
    for (const char c : strName) {
        // isalnum is undefined for negative values, which a plain char can hold for bytes above
        // 127, hence the cast.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') {
            return false;
        }
    }
    return true;
}

// Script records name their function (a non-blocking answer: its callback)
// in a fixed field: the inner id a wait-msg gives for them.
struct NameField {
    // The record's byParam, then the byte offset of the name from the start of the command and the
    // width of its field. A name may be at most one shorter than the width, which leaves room for
    // the terminating zero.
    uint8_t byParam;
    int nAt;
    int nWidth;
};
const NameField kNameFields[] = {{scriptcall::MSG_CG_PARAM_REMOTECALL, 6, 32},
                                 {scriptcall::MSG_CG_PARAM_NOTIFY, 10, 128},
                                 {scriptcall::MSG_CG_PARAM_CLIENTCALL, 6, 32},
                                 {scriptcall::MSG_CG_PARAM_REMOTECALL_NOBLOCK, 38, 32}};

// Null means that records of this parameter carry no name that can be waited for; the parsers
// refuse a name for them.
const NameField* FindNameField(long nParam)
{
    for (const NameField& field : kNameFields) {
        if (field.byParam == nParam) {
            return &field;
        }
    }
    return nullptr;
}

// A script function's name: letters, digits, '_' and '.'.
bool IsFunctionName(const std::string& strName, size_t nMax)
{
    if (strName.empty() || strName.size() > nMax) {
        return false;
    }
    for (const char c : strName) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.') {
            return false;
        }
    }
    return true;
}

// The design point (y up) in window pixels (y down).
void DesignToWindow(float x, float y, float* pX, float* pY)
{
    // The view is not tested here: PushMouse and PushFinger return before the call when there is
    // none.
    cc::CCEGLView* pView = cc::CCDirector::sharedDirector()->getOpenGLView();
    // The viewport's offset is added after scaling, then y is turned over against the frame
    // height. In a frame 600 high with the viewport at y 0 and a scale of 2, design y 10 becomes
    // window y 600 - 20 = 580.
    const cc::CCRect& vp = pView->getViewPortRect();
    *pX = vp.origin.x + x * pView->getScaleX();
    *pY = pView->getFrameSize().height - (vp.origin.y + y * pView->getScaleY());
}

// A mouse event at the design point (y up) through the view's scale and offset.
void PushMouse(Uint32 nType, float x, float y)
{
    // Without a view there is nothing to scale by, so the event is dropped silently and the step
    // that asked for it still counts as done.
    cc::CCEGLView* pView = cc::CCDirector::sharedDirector()->getOpenGLView();
    if (!pView) {
        return;
    }
    float px = 0.0f, py = 0.0f;
    DesignToWindow(x, y, &px, &py);
    SDL_Event e{};
    e.type = nType;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = nType == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    // Adding a half before the cut to int rounds to the nearest pixel: 12.6 becomes 13 rather than
    // 12.
    e.button.x = static_cast<int>(px + 0.5f);
    e.button.y = static_cast<int>(py + 0.5f);
    // SDL copies the event into its queue, so the local variable may go. The game sees it when the
    // queue is next polled, not during this call.
    SDL_PushEvent(&e);
}

// A finger event of the script's own touch device at the design point.
void PushFinger(Uint32 nType, int nFinger, float x, float y)
{
    cc::CCEGLView* pView = cc::CCDirector::sharedDirector()->getOpenGLView();
    if (!pView) {
        return;
    }
    float px = 0.0f, py = 0.0f;
    DesignToWindow(x, y, &px, &py);
    const cc::CCSize size = pView->getFrameSize();
    SDL_Event e{};
    e.type = nType;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = nFinger;
    // SDL's finger positions are fractions of the window, not pixels: pixel 400 of a window 800
    // wide is 0.5. A window of no size gives 0 instead of a division by zero.
    e.tfinger.x = size.width > 0.0f ? px / size.width : 0.0f;
    e.tfinger.y = size.height > 0.0f ? py / size.height : 0.0f;
    e.tfinger.pressure = nType == SDL_FINGERUP ? 0.0f : 1.0f;
    SDL_PushEvent(&e);
}

// The page of a step: the slot's page, or the dialog whose layout file name
// (after the last '/') is the text. Null when there is none.
vx::ui::Dialog* FindPage(long nSlot, const std::string& strLayout)
{
    // An empty layout name means that the step gave a slot number. ParsePage sets the name or a
    // slot from 1 up, not both.
    if (strLayout.empty()) {
        CInterface* pTable = GameManager::GetInstance()->GetInterface();
        return pTable ? pTable->GetPage(static_cast<int>(nSlot)) : nullptr;
    }
    for (vx::ui::Dialog* pDialog : vx::ui::Manager::GetInstance()->GetDialogList()) {
        const std::string& strFile = pDialog->m_strTemplate;
        const size_t nSlash = strFile.find_last_of('/');
        // Compares the part after the last slash, or the whole name when there is no slash:
        // "a/b/Foo.xml" matches "Foo.xml". With two dialogs of one layout the first in the
        // manager's list is taken.
        if (strFile.compare(nSlash == std::string::npos ? 0 : nSlash + 1, std::string::npos, strLayout) == 0) {
            return pDialog;
        }
    }
    return nullptr;
}

}  // namespace

// The registered observer holds a raw pointer to this object, so it has to be taken out before the
// object goes.
InputScript::~InputScript()
{
    Observe(false);
}

// Registers or removes the message observer, and does nothing when the state is already the wanted
// one. Step can therefore call it repeatedly once the script has ended.
void InputScript::Observe(bool bOn)
{
    if (bOn != m_bObserving) {
        gamemsg::SetMsgObserver(bOn ? &InputScript::OnMsg : nullptr, this);
        m_bObserving = bOn;
    }
}

// Decides whether a message is the one a wait-msg step or a message proof describes. Command and
// parameter must match; after that a name narrows it, or a sub-id of 0 or more does, or nothing
// further is asked.
bool InputScript::IsMsg(const tagStep& step, const Cmd::t_NullCmd* pCmd, int nLen)
{
    if (step.eKind != kWaitMsg || pCmd->byCmd != step.a || pCmd->byParam != step.c) {
        return false;
    }
    if (!step.strText.empty()) {
        // The result is used without a null test because the parsers keep a name only when its
        // parameter has a field in the table.
        const NameField* pField = FindNameField(step.c);
        const char* pName = reinterpret_cast<const char*>(pCmd) + pField->nAt;
        // The length is tested first, so a short message is not read past its end. The comparison
        // stops at the field's width, so a name filling the field needs no terminator.
        return nLen >= pField->nAt + pField->nWidth &&
               std::strncmp(pName, step.strText.c_str(), static_cast<size_t>(pField->nWidth)) == 0;
    }
    if (step.d < 0) {
        return true;
    }
    vx::net::MsgReader reader(pCmd, nLen);
    // The sub-id is a 32-bit number at byte 6. Ok() is asked after the read so that it covers this
    // read too.
    const uint32_t dwSubID = reader.U32(6);
    return reader.Ok() && dwSubID == static_cast<uint32_t>(step.d);
}

// Called by the message observer with the script as its context. It records what came and does not
// advance the script; Step acts on the marks in a later frame.
void InputScript::OnMsg(void* pContext, const Cmd::t_NullCmd* pCmd, int nLen)
{
    // A command ends one wait: the current step's, else the next one's.
    InputScript* pScript = static_cast<InputScript*>(pContext);
    // The walk is shown the message first, whether or not a wait or a proof also uses it.
    if (pScript->m_bWalks) {
        pScript->m_walk.OnMsg(pCmd, nLen);
    }
    // Page and state proofs are skipped, as ProveEnd judges them from the game itself. One message
    // may serve several proofs and still end a wait below, since nothing here uses it up.
    for (EndProof& proof : pScript->m_vProofs) {
        if (proof.bPage || proof.nState != 0 || !IsMsg(proof.spec, pCmd, nLen)) {
            continue;
        }
        vx::net::MsgReader reader(pCmd, nLen);
        const size_t nAt = static_cast<size_t>(proof.nAt);
        // A negative offset stands for a proof without a value test: the message alone is enough.
        bool bValue = proof.nAt < 0;
        // A proof written with "=" compares raw bytes at the offset, while one written with ":"
        // compares a signed 32-bit number there. A message too short for the bytes does not match.
        if (!bValue && !proof.strValue.empty()) {
            bValue = reader.Has(nAt, proof.strValue.size()) &&
                     std::memcmp(reinterpret_cast<const char*>(pCmd) + nAt, proof.strValue.data(),
                                 proof.strValue.size()) == 0;
        } else if (!bValue) {
            bValue = reader.I32(nAt) == proof.nValue && reader.Ok();
        }
        if (bValue) {
            // Keeps the frame of the latest match instead of a yes or no, so that ProveEnd can
            // disregard a message from before the fight scene was entered.
            proof.nSeenFrame = pScript->m_nFrame;
        }
    }
    // Slot 0 of the marks belongs to the current step and slot 1 to the one after it. With two
    // equal waits in a row the first message marks slot 0 and the second marks slot 1; the return
    // keeps one message from ending both.
    for (size_t i = 0; i < 2; ++i) {
        const size_t nStep = pScript->m_nNext + i;
        if (nStep < pScript->m_vSteps.size() && !pScript->m_bMsgSeen[i] &&
            IsMsg(pScript->m_vSteps[nStep], pCmd, nLen)) {
            pScript->m_bMsgSeen[i] = true;
            return;
        }
    }
}

// Presses the yes control of the message box when the box is shown and its yes callback is the
// reconnecting one. Comparing the callback leaves the box alone when it asks something else. True
// means that a press was sent and this frame is used up.
bool InputScript::AnswerReconnect()
{
    CInterface* pPages = GameManager::GetInstance()->GetInterface();
    CMsgBoxPage* pBox = pPages ? pPages->GetMsgBoxPage() : nullptr;
    vx::ui::Window* pYes = pBox ? pBox->GetControl(1002) : nullptr;
    if (!pYes || !pBox->IsVisible() || pBox->m_pfnYes != &OnReconnectGameLogic) {
        return false;
    }
    Press((pYes->m_rect.left + pYes->m_rect.right) / 2.0f, (pYes->m_rect.top + pYes->m_rect.bottom) / 2.0f);
    return true;
}

// A missing connection object counts as reconnecting too, so a script with answer-reconnect on is
// held until there is a live connection that is not waiting for its reconnect answer.
bool InputScript::Reconnecting()
{
    const vx::net::ClientConnect* pConnect = GameManager::GetInstance()->GetClientConnect();
    return !pConnect || !pConnect->IsConnected() || vx::net::g_waitReconnectReponseState;
}

// Moves on by one step. The mark for the next step becomes the current step's, so a message that
// came early still ends its wait: marks {false, true} become {true, false}.
void InputScript::Advance()
{
    ++m_nNext;
    m_nFramesInStep = 0;
    m_bMsgSeen[0] = m_bMsgSeen[1];
    m_bMsgSeen[1] = false;
}

// Reads a page word into the step: a slot number goes to a, a layout name goes to strText with a
// set to 0. Slot 0 is refused as a number, which keeps the two forms apart.
bool InputScript::ParsePage(const std::string& strWord, tagStep& step)
{
    if (ParseLong(strWord, 1, CInterface::kSlotCount - 1, &step.a)) {
        return true;
    }
    // A layout file name: letters, digits, '_', '-' and '.', ending in ".xml".
    if (strWord.size() < 5 || strWord.size() > 64 || strWord.compare(strWord.size() - 4, 4, ".xml") != 0) {
        return false;
    }
    for (const char ch : strWord) {
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '-' && ch != '.') {
            return false;
        }
    }
    step.a = 0;
    step.strText = strWord;
    return true;
}

// Keeps two records of a tap: the whole trail, such as "12:1002 > back", which the walk is given,
// and the latest tap alone, which way-back prints as the one that led back.
void InputScript::NoteTap(const std::string& strTap, const PageWalk::Target& target)
{
    m_strTaps += (m_strTaps.empty() ? "" : " > ") + strTap;
    m_strWayTap = strTap;
    if (m_bWalks) {
        m_walk.NoteScriptTap(target);
    }
}

PageWalk::Target InputScript::TapTarget(const tagStep& step, PageWalk::Target::Kind eKind)
{
    PageWalk::Target t;
    t.eKind = eKind;
    t.nSlot = step.strText.empty() ? static_cast<int>(step.a) : 0;
    t.strLayout = step.strText;
    return t;
}

// Sends the button down and leaves the release to the next Step. The point is kept because the
// release must land on the same spot.
void InputScript::Press(float x, float y)
{
    m_fTapX = x;
    m_fTapY = y;
    PushMouse(SDL_MOUSEBUTTONDOWN, m_fTapX, m_fTapY);
    m_bReleasePending = true;
}

// Reports the script line and stops the script. A release still pending is sent all the same,
// because Step looks at it before this flag.
void InputScript::Fail(const tagStep& step, const char* pszWhat)
{
    std::fprintf(stderr, "veilclient: input script line %d: %s\n", step.nLine, pszWhat);
    m_bFailed = true;
}

// Carries out a press, move or release of one finger and keeps its state between steps. False
// means that Fail has already been called. The finger number indexes the arrays unchecked, as
// Parse admits 1 to kFingers - 1 only.
bool InputScript::Finger(const tagStep& step)
{
    const int f = static_cast<int>(step.nFinger);
    if (step.eKind == kPress) {
        if (m_bFingerDown[f]) {
            Fail(step, "the finger is already down");
            return false;
        }
        float x = static_cast<float>(step.c);
        float y = static_cast<float>(step.d);
        // A value of -1 marks the "press N at X Y" form, whose point is already in c and d.
        // Otherwise the finger goes down in the middle of the named control.
        if (step.a != -1) {
            vx::ui::Dialog* pPage = FindPage(step.a, step.strText);
            vx::ui::Window* pControl = pPage ? pPage->GetControl(static_cast<unsigned int>(step.b)) : nullptr;
            if (!pControl) {
                Fail(step, "no such control");
                return false;
            }
            x = (pControl->m_rect.left + pControl->m_rect.right) / 2.0f;
            y = (pControl->m_rect.top + pControl->m_rect.bottom) / 2.0f;
        }
        m_bFingerDown[f] = true;
        // The starting point is kept apart from the current one, since moves are measured from it.
        m_fFingerX0[f] = m_fFingerX[f] = x;
        m_fFingerY0[f] = m_fFingerY[f] = y;
        PushFinger(SDL_FINGERDOWN, f, x, y);
        return true;
    }
    if (!m_bFingerDown[f]) {
        Fail(step, "the finger is not down");
        return false;
    }
    if (step.eKind == kMove) {
        // The distance counts from where the finger went down, not from its last position. Pressed
        // at x 100, a move of 30 and then a move of 50 end at 150, not at 180.
        m_fFingerX[f] = m_fFingerX0[f] + static_cast<float>(step.c);
        m_fFingerY[f] = m_fFingerY0[f] + static_cast<float>(step.d);
        PushFinger(SDL_FINGERMOTION, f, m_fFingerX[f], m_fFingerY[f]);
        return true;
    }
    m_bFingerDown[f] = false;
    // The finger lifts where the last move left it, or where it went down if it did not move.
    PushFinger(SDL_FINGERUP, f, m_fFingerX[f], m_fFingerY[f]);
    return true;
}

// Reads the file as it is, line ends included, and hands the text to Parse. False leaves the
// reason in strError.
bool InputScript::Load(const std::string& strPath, std::string& strError)
{
    std::ifstream in(strPath, std::ios::binary);
    if (!in) {
        strError = "cannot read " + strPath;
        return false;
    }
    std::string strText;
    char buf[4096];
    // The last block is usually shorter than the buffer, which makes read() report failure
    // although bytes came. Asking gcount() as well keeps that tail.
    while (in.read(buf, sizeof(buf)) || in.gcount() > 0) {
        strText.append(buf, static_cast<size_t>(in.gcount()));
        if (strText.size() > kMaxLines * (kMaxLineBytes + 1)) {
            strError = "too long a script";
            return false;
        }
    }
    return Parse(strText.data(), strText.size(), strError);
}

// Replaces the steps and proofs with those of the text. The first bad line ends the reading with
// its number in strError; steps read before it stay in the list, so a script that gave false must
// not be run.
bool InputScript::Parse(const char* pData, size_t nLength, std::string& strError)
{
    m_vSteps.clear();
    m_vProofs.clear();
    // A null pointer is read as an empty script, whatever length comes with it.
    std::istringstream in(std::string(pData ? pData : "", pData ? nLength : 0));
    std::string strLine;
    int nLine = 0;
    while (std::getline(in, strLine)) {
        ++nLine;
        if (static_cast<size_t>(nLine) > kMaxLines || strLine.size() > kMaxLineBytes) {
            strError = "line " + std::to_string(nLine) + ": too long a script";
            return false;
        }
        // Lines ending in "\r\n" keep the '\r' after getline, and it would otherwise become part
        // of a typed text.
        if (!strLine.empty() && strLine.back() == '\r') {
            strLine.pop_back();
        }
        std::istringstream words(strLine);
        std::string strCmd;
        // Blank lines and lines whose first word starts with '#' give no step, but they were
        // counted above, so messages name the line as an editor shows it.
        if (!(words >> strCmd) || strCmd[0] == '#') {
            continue;
        }
        // The default frame limit lies in b, where the waits look for it. Commands that use b for
        // a control id or an argument count overwrite it.
        tagStep step{kFrames, nLine, 0, kDefaultWaitFrames, 0, 0, 0, std::string(), std::string()};
        std::string a, b, c, d, extra;
        bool bOk = true;
        if (strCmd == "call") {
            // call NAME [ARG...]: a global function of the public script with up
            // to four integers or booleans ("true", "false").
            step.eKind = kCall;
            words >> step.strText;
            bOk = IsShotName(step.strText);
            std::string arg;
            step.b = 0;
            while (bOk && words >> arg) {
                // The count is tested before anything is stored, so a fifth argument fails the
                // line instead of writing past the four places.
                bOk = step.b < 4;
                if (bOk && (arg == "true" || arg == "false")) {
                    // c is a bit mask of the arguments that are booleans; b counts them all. "call
                    // F 5 true" gives b = 2, c = 2 and args 5 and 1, from which Step pushes a
                    // number and then a boolean.
                    step.c |= 1L << step.b;
                    step.args[step.b] = arg == "true" ? 1 : 0;
                } else {
                    bOk = bOk && ParseLong(arg, -2147483647L, 2147483647L, &step.args[step.b]);
                }
                ++step.b;
            }
        } else if (strCmd == "type") {
            step.eKind = kType;
            // Takes the text from the raw line instead of from the words, so spaces inside it
            // survive. One separator after the command is dropped; further ones belong to the
            // text.
            const size_t at = strLine.find("type") + 4;
            step.strText = at < strLine.size() ? strLine.substr(at + 1) : std::string();
            // SDL's text event holds 32 bytes with the terminator, so 31 bytes is the longest text
            // that arrives whole.
            bOk = !step.strText.empty() && step.strText.size() < 32;
        } else if (strCmd == "way-out") {
            // way-out [SCENE END [PROOF...] [within=FRAMES]]: the fight ended,
            // proven so; the way back is timed from here.
            step.eKind = kWayOut;
            // c names the scene the fight must have been in: 0 asks for no proof at all, -1 takes
            // any fight scene, and a positive number takes that scene.
            step.c = 0;
            std::string strScene, strEnd, strWord;
            words >> strScene >> strEnd;
            // SCENE "*": any fight scene (the way-out run names it).
            bOk = strScene.empty() || ((strScene == "*" || ParseLong(strScene, 1, 0xFFFFFF, &step.c)) && IsShotName(strEnd));
            step.c = strScene == "*" ? -1 : step.c;
            // The leading space belongs to the label, so that "wayout%s" prints well with or
            // without one: "wayout 101 won" or just "wayout".
            step.strText = strScene.empty() ? std::string() : " " + strScene + " " + strEnd;
            while (bOk && words >> strWord) {
                if (strWord.compare(0, 7, "within=") == 0) {
                    bOk = ParseLong(strWord.substr(7), 1, 1000000, &step.b);
                } else {
                    // The step is pushed at the end of this round of the loop, so the list's
                    // present size is the index it will get. ProveEnd finds a step's proofs by
                    // that index.
                    bOk = !strScene.empty() && ParseEndProof(strWord, m_vSteps.size());
                }
            }
        } else {
            // One word more than the longest command takes is read, so that a surplus word shows
            // up in extra and fails the line.
            words >> a >> b >> c >> d >> extra;
            const bool bThree = strCmd == "pick" || strCmd == "press" || strCmd == "move" || strCmd == "tap-at" ||
                                strCmd == "wait-msg" || strCmd == "wait-page-or-loop" || strCmd == "check" ||
                                strCmd == "wait-control" ||
                                strCmd == "open";
            // Only press may have four words after its name and only the commands listed above
            // three. Those that take fewer than two refuse the rest in their own branch.
            bOk = extra.empty() && (strCmd == "press" || d.empty()) && (bThree || c.empty());
            // The finger number comes first, and the other words then move one place down. "press
            // 1 at 100 200" leaves finger 1, a = "at", b = "100" and c = "200".
            if (strCmd == "press" || strCmd == "move" || strCmd == "release") {
                bOk = bOk && ParseLong(a, 1, kFingers - 1, &step.nFinger);
                a = b;
                b = c;
                c = d;
                d.clear();
            }
            if (strCmd == "wait-state") {
                step.eKind = kWaitState;
                bOk = bOk && ParseLong(a, 0, 64, &step.a) && (b.empty() || ParseLong(b, 1, 1000000, &step.b));
            } else if (strCmd == "wait-page") {
                step.eKind = kWaitPage;
                bOk = bOk && ParsePage(a, step) && (b.empty() || ParseLong(b, 1, 1000000, &step.b));
            } else if (strCmd == "wait-control") {
                step.eKind = kWaitControl;
                bOk = bOk && ParsePage(a, step) && ParseLong(b, 0, 0xFFFFFF, &step.c) &&
                      (c.empty() || ParseLong(c, 1, 1000000, &step.b));
            } else if (strCmd == "wait-closed") {
                step.eKind = kWaitClosed;
                bOk = bOk && ParsePage(a, step) && (b.empty() || ParseLong(b, 1, 1000000, &step.b));
            } else if (strCmd == "wait-page-or-loop") {
                step.eKind = kWaitPageOrLoop;
                // c is the game state that means the round has ended without the page; Step then
                // jumps to the next loop.
                bOk = bOk && ParsePage(a, step) && ParseLong(b, 0, 64, &step.c) &&
                      (c.empty() || ParseLong(c, 1, 1000000, &step.b));
            } else if (strCmd == "tap" || strCmd == "click") {
                step.eKind = kTap;
                // A click differs from a tap in when the button comes up: in the same frame
                // instead of the next.
                step.d = strCmd == "click" ? 1 : 0;
                bOk = bOk && ParsePage(a, step) && ParseLong(b, 0, 0xFFFFFF, &step.b);
            } else if (strCmd == "pick") {
                step.eKind = kPick;
                bOk = bOk && ParsePage(a, step) && ParseLong(b, 0, 0xFFFFFF, &step.b) &&
                      ParseLong(c, 0, 0xFFFFFF, &step.c);
            } else if (strCmd == "tap-object") {
                step.eKind = kTapObject;
                bOk = bOk && b.empty() && ParseLong(a, 0, 0xFFFFFFFFL, &step.a);
            } else if (strCmd == "press") {
                step.eKind = kPress;
                if (a == "at") {
                    bOk = bOk && ParseLong(b, -100000, 100000, &step.c) && ParseLong(c, -100000, 100000, &step.d);
                    // ParsePage gives 0 or more, so -1 cannot be mistaken for a page when Finger
                    // reads it.
                    step.a = -1;
                } else {
                    bOk = bOk && c.empty() && ParsePage(a, step) && ParseLong(b, 0, 0xFFFFFF, &step.b);
                }
            } else if (strCmd == "move") {
                step.eKind = kMove;
                bOk = bOk && c.empty() && ParseLong(a, -100000, 100000, &step.c) &&
                      ParseLong(b, -100000, 100000, &step.d);
            } else if (strCmd == "release") {
                step.eKind = kRelease;
                bOk = bOk && a.empty();
            } else if (strCmd == "confirm-update") {
                step.eKind = kConfirmUpdate;
                bOk = bOk && b.empty() && (a.empty() || ParseLong(a, 1, 1000000, &step.b));
            } else if (strCmd == "back") {
                step.eKind = kBack;
                bOk = bOk && a.empty();
            } else if (strCmd == "open") {
                // open PAGE [goods ID]: with a goods id, for the pages a
                // description page opens for an item.
                step.eKind = kOpen;
                bOk = bOk && ParsePage(a, step) &&
                      (b.empty() || (b == "goods" && IsShotName(c)));
                step.strGoods = c;
            } else if (strCmd == "way-back") {
                // way-back town|PAGE [FRAMES]: the player is back in the town or on the page.
                step.eKind = kWayBack;
                // -1 stands for the town. A page word overwrites it with its slot, or with 0 for a
                // layout name.
                step.a = -1;
                bOk = bOk && (a == "town" || ParsePage(a, step)) &&
                      (b.empty() || ParseLong(b, 1, 1000000, &step.b)) && c.empty();
            } else if (strCmd == "close") {
                step.eKind = kClose;
                bOk = bOk && b.empty() && ParsePage(a, step);
            } else if (strCmd == "check") {
                step.eKind = kCheck;
                // c keeps the slot of the page underneath and stays 0 when no "over" is given,
                // which Step reads as none.
                bOk = bOk && ParsePage(a, step) &&
                      (b.empty() || (b == "over" && ParseLong(c, 1, CInterface::kSlotCount - 1, &step.c)));
            } else if (strCmd == "screenshot") {
                step.eKind = kScreenshot;
                step.strText = a;
                bOk = bOk && b.empty() && IsShotName(a);
            } else if (strCmd == "tap-at") {
                step.eKind = kTapAt;
                bOk = bOk && ParsePage(a, step) && ParseLong(b, -100000, 100000, &step.c) &&
                      ParseLong(c, -100000, 100000, &step.d);
            } else if (strCmd == "wait-msg") {
                // CMD PARA, CMD 247/SUB (the extended family's sub-id) or
                // CMD PARA/NAME (a script record's function name).
                step.eKind = kWaitMsg;
                // -1 lets any sub-id match, for a wait that names none.
                step.d = -1;
                // Without a slash the position is npos, and substr then gives the whole word as
                // the parameter.
                const size_t nSlash = b.find('/');
                const std::string strParam = b.substr(0, nSlash);
                bOk = bOk && ParseLong(a, 0, 255, &step.a) && ParseLong(strParam, 0, 255, &step.c) &&
                      (c.empty() || ParseLong(c, 1, 1000000, &step.b));
                if (bOk && nSlash != std::string::npos) {
                    const std::string strInner = b.substr(nSlash + 1);
                    const NameField* pField = FindNameField(step.c);
                    if (step.c == Cmd::MSG_CG_MESSAGEEXT) {
                        bOk = ParseLong(strInner, 0, 0xFFFFFFFFL, &step.d);
                    } else {
                        // A parameter without a name field fails the line here, which is what lets
                        // IsMsg use its field without a test.
                        bOk = pField && IsFunctionName(strInner, static_cast<size_t>(pField->nWidth) - 1);
                        step.strText = strInner;
                    }
                }
            } else if (strCmd == "walk-pages") {
                step.eKind = kWalkPages;
                m_bWalks = true;
                // The optional words are a file of pages to skip and then "picks". They have fixed
                // places, so picks cannot be given without the file.
                bOk = bOk && (b.empty() || b == "picks");
                m_walk.SetPicks(b == "picks");
                if (bOk && !a.empty()) {
                    std::ifstream skip(a);
                    std::string strSkip;
                    bOk = skip.good();
                    // A single line that the walk does not accept fails the whole script, as does
                    // a file that cannot be opened.
                    while (bOk && std::getline(skip, strSkip)) {
                        bOk = m_walk.AddSkip(strSkip);
                    }
                }
            } else if (strCmd == "mark" || strCmd == "answer-reconnect" || strCmd == "auto-fight") {
                step.eKind = strCmd == "mark" ? kMark : strCmd == "auto-fight" ? kAutoFight : kAnswerReconnect;
                bOk = bOk && a.empty();
            } else if (strCmd == "loop") {
                step.eKind = kLoop;
                bOk = bOk && b.empty() && ParseLong(a, 1, 100000, &step.a);
                // c is the step the loop goes back to: the one after the nearest mark above it, or
                // the first step when there is no mark. With the mark at index 2 it is 3, so the
                // mark itself is not run again.
                step.c = 0;
                // The test comes before the decrement takes effect in the body, so the unsigned
                // index runs down to 0 without wrapping.
                for (size_t i = m_vSteps.size(); i-- > 0;) {
                    if (m_vSteps[i].eKind == kMark) {
                        step.c = static_cast<long>(i) + 1;
                        break;
                    }
                }
            } else if (strCmd == "frames") {
                step.eKind = kFrames;
                bOk = bOk && b.empty() && ParseLong(a, 1, 1000000, &step.a);
            } else {
                bOk = false;
            }
        }
        if (!bOk) {
            strError = "line " + std::to_string(nLine) + ": cannot read \"" + strLine + "\"";
            return false;
        }
        m_vSteps.push_back(step);
    }
    // A round that ends early goes on at the loop after it.
    for (size_t i = 0; i < m_vSteps.size(); ++i) {
        // This can be checked only once all steps are read, because the loop stands further down.
        // It guarantees that the jump in Step lands on a real step.
        if (m_vSteps[i].eKind == kWaitPageOrLoop && NextLoop(i) == m_vSteps.size()) {
            strError = "line " + std::to_string(m_vSteps[i].nLine) + ": no loop after wait-page-or-loop";
            return false;
        }
    }
    return true;
}

// Learns the scenes by watching. The first scene seen with its loading finished is taken as home,
// and another one with a positive id counts as a fight. Step calls this before it looks at the
// step, so a way-out judges the present frame.
void InputScript::NoteFightScene()
{
    // Some fight scenes (the arena's) never report their loading finished.
    CScene* pNow = GameManager::GetInstance()->GetCurrentScene();
    if (!pNow || (m_nHomeScene == 0 && !pNow->GetIsSceneLoadFinish())) {
        return;
    }
    const long nScene = pNow->GetSceneID();
    if (m_nHomeScene == 0) {
        m_nHomeScene = nScene;
    }
    if (nScene == m_nHomeScene || nScene <= 0) {
        return;
    }
    // A scene id other than the last fight's starts new evidence: the frame from which messages
    // count and an empty set of end states.
    if (nScene != m_nFightScene) {
        m_nFightScene = nScene;
        m_nFightSceneFrame = m_nFrame;
        m_nFightState = 0;
    }
    CPlayer* pPlayer = GameManager::GetInstance()->GetMainPlayer();
    // The states are gathered, not replaced. A player seen with 0 HP in one frame stays marked as
    // fallen even after being revived.
    m_nFightState |= (pNow->IsWon() ? kFightWon : 0) | (pNow->IsTimedOut() ? kFightTimedOut : 0) |
                     (pPlayer && pPlayer->GetHP() == 0 ? kFightFallen : 0);
}

// Reads one proof word of a way-out, such as "state=won", "no-page=12" or "msg=5/20/3@12:7", and
// adds it to the list for step nStep. Nothing is added when the word cannot be read.
bool InputScript::ParseEndProof(const std::string& strWord, size_t nStep)
{
    EndProof proof;
    proof.nStep = nStep;
    proof.strWord = strWord;
    std::string strRest;
    bool bState = false;
    // The kind must stand at the very start of the word, so "no-page=" is not taken for "page=".
    // Only the negated kinds begin with an n, which is how bNot is told.
    for (const char* pszKind : {"page=", "no-page=", "msg=", "no-msg=", "state=", "no-state="}) {
        if (strWord.compare(0, std::strlen(pszKind), pszKind) == 0) {
            proof.bNot = pszKind[0] == 'n';
            proof.bPage = std::strstr(pszKind, "page") != nullptr;
            bState = std::strstr(pszKind, "state") != nullptr;
            strRest = strWord.substr(std::strlen(pszKind));
            break;
        }
    }
    // Catches an unknown kind as well as a kind with nothing after its equals sign.
    if (strRest.empty()) {
        return false;
    }
    if (bState) {
        proof.nState = strRest == "won" ? kFightWon : strRest == "timed-out" ? kFightTimedOut
                                                     : strRest == "fallen"    ? kFightFallen
                                                                              : 0;
        if (proof.nState == 0) {
            return false;
        }
        m_vProofs.push_back(proof);
        return true;
    }
    if (proof.bPage) {
        proof.spec.eKind = kWaitPage;
        if (!ParsePage(strRest, proof.spec)) {
            return false;
        }
        m_vProofs.push_back(proof);
        return true;
    }
    // CMD/PARA[/ID][@OFF:VALUE], ID as wait-msg's.
    const size_t nAt = strRest.find('@');
    if (nAt != std::string::npos) {
        const std::string strValue = strRest.substr(nAt + 1);
        // The first sign splits offset from value: ":" brings a number, "=" plain bytes. A later
        // ":" or "=" belongs to the value, but a space cannot, as the words were split at spaces.
        const size_t nSign = strValue.find_first_of(":=");
        if (nSign == std::string::npos || !ParseLong(strValue.substr(0, nSign), 0, 65535, &proof.nAt)) {
            return false;
        }
        if (strValue[nSign] == '=') {
            proof.strValue = strValue.substr(nSign + 1);
            if (proof.strValue.empty()) {
                return false;
            }
        } else if (!ParseLong(strValue.substr(nSign + 1), -2147483647L - 1, 2147483647L, &proof.nValue)) {
            return false;
        }
        // Cuts the value test off, leaving "5/20/3" of "5/20/3@12:7" for the split below.
        strRest.resize(nAt);
    }
    tagStep& spec = proof.spec;
    spec.eKind = kWaitMsg;
    spec.d = -1;
    const size_t nFirst = strRest.find('/');
    // For "5/20/3" the slashes are at 1 and 4, so the parameter is the 4 - 1 - 1 = 2 characters
    // between them, "20". Without a second slash the parameter runs to the end.
    const size_t nSecond = nFirst == std::string::npos ? nFirst : strRest.find('/', nFirst + 1);
    if (nFirst == std::string::npos || !ParseLong(strRest.substr(0, nFirst), 0, 255, &spec.a) ||
        !ParseLong(strRest.substr(nFirst + 1, nSecond == std::string::npos ? nSecond : nSecond - nFirst - 1), 0, 255,
                   &spec.c)) {
        return false;
    }
    if (nSecond != std::string::npos) {
        const std::string strInner = strRest.substr(nSecond + 1);
        // Tested here because IsMsg relies on it: a name is kept only for a parameter that has a
        // name field.
        const NameField* pField = FindNameField(spec.c);
        if (spec.c == Cmd::MSG_CG_MESSAGEEXT) {
            if (!ParseLong(strInner, 0, 0xFFFFFFFFL, &spec.d)) {
                return false;
            }
        } else if (pField && IsFunctionName(strInner, static_cast<size_t>(pField->nWidth) - 1)) {
            spec.strText = strInner;
        } else {
            return false;
        }
    }
    m_vProofs.push_back(proof);
    return true;
}

// Judges the proofs of the current way-out. True means proven. Otherwise strMissing names the
// first thing still lacking, which may yet come, or strAgainst names a negated proof that holds,
// which settles the matter against the script.
bool InputScript::ProveEnd(const tagStep& step, std::string& strMissing, std::string& strAgainst) const
{
    if (step.c == 0) {
        return true;  // a way-out that names no end
    }
    bool bProven = true;
    // A positive scene must be the last fight scene seen; for "*" it is enough that there was one.
    if (step.c > 0 ? m_nFightScene != step.c : m_nFightScene == 0) {
        strMissing = "scene=" + std::to_string(m_nFightScene);
        bProven = false;
    }
    for (const EndProof& proof : m_vProofs) {
        // The list holds the proofs of all way-outs in the script, so those of other steps are
        // passed over.
        if (proof.nStep != m_nNext) {
            continue;
        }
        // A message counts from the frame in which the fight scene was first noticed; an older one
        // belongs to what went before.
        bool bHolds = proof.nSeenFrame >= m_nFightSceneFrame;
        if (proof.nState != 0) {
            bHolds = (m_nFightState & proof.nState) != 0;
        } else if (proof.bPage) {
            const vx::ui::Dialog* pPage = FindPage(proof.spec.a, proof.spec.strText);
            bHolds = pPage && pPage->IsVisible();
        }
        // Returns even when something else is still missing, so Step can fail at once instead of
        // waiting out the limit.
        if (proof.bNot && bHolds) {
            strAgainst = proof.strWord;
            return false;
        }
        // Once something is missing bProven is false, which keeps the first missing proof as the
        // one reported.
        if (!proof.bNot && !bHolds && bProven) {
            strMissing = proof.strWord;
            bProven = false;
        }
    }
    return bProven;
}

// Finds the first loop after nFrom, leaving nFrom itself out. The size of the list means that
// there is none.
size_t InputScript::NextLoop(size_t nFrom) const
{
    for (size_t i = nFrom + 1; i < m_vSteps.size(); ++i) {
        if (m_vSteps[i].eKind == kLoop) {
            return i;
        }
    }
    return m_vSteps.size();
}

// Runs one frame of the script. A pending release, the end of the script, a lost connection and a
// page check of the walk are dealt with in that order, and each of them can use up the frame. Only
// then is the current step looked at, so its frame count and limit stand still meanwhile.
void InputScript::Step()
{
    // The release has a frame of its own, so the game sees the button down for a frame. It comes
    // before the test for the end, otherwise a last tap would leave the button held.
    if (m_bReleasePending) {
        PushMouse(SDL_MOUSEBUTTONUP, m_fTapX, m_fTapY);
        m_bReleasePending = false;
        return;
    }
    if (m_bFailed || m_nNext >= m_vSteps.size()) {
        Observe(false);
        return;
    }
    // The clock that loop compares with starts at the first step, not when the script was loaded.
    if (!m_bStarted) {
        m_bStarted = true;
        m_tStart = std::chrono::steady_clock::now();
    }
    // The press on the box uses this frame; the step goes on once the connection is back.
    if (m_bAnswerReconnect && AnswerReconnect()) {
        return;
    }
    if (m_bAnswerReconnect && Reconnecting()) {
        // A player waits for the connection to come back before going on.
        if (++m_nHeldFrames > kMaxHeldFrames) {
            Fail(m_vSteps[m_nNext], "the connection did not come back");
        }
        return;
    }
    // The limit applies to one unbroken loss of connection, not to the sum of several.
    m_nHeldFrames = 0;
    if (!m_bObserved) {
        // From the first step on: a wait-msg counts what came during the step before it.
        m_bObserved = true;
        if (!m_vProofs.empty()) {
            Observe(true);
        }
        for (const tagStep& s : m_vSteps) {
            // A walk needs the messages as much as a wait does, since OnMsg passes them on to it.
            if (s.eKind == kWaitMsg || s.eKind == kWalkPages) {
                Observe(true);
                break;
            }
        }
    }
    const tagStep& step = m_vSteps[m_nNext];
    GameManager* pManager = GameManager::GetInstance();
    if (m_bWalks && step.eKind != kWalkPages) {
        // The trail of taps goes along, so the walk knows how the script reached a page that is
        // now open.
        m_walk.Observe(m_strTaps);
        if (m_walk.PreludeChecking()) {
            // A page the taps so far opened is checked as it stands: the steps wait.
            PageWalk::Action action;
            m_walk.Step(action);
            // The action is dropped on purpose: during such a check nothing is tapped, and the
            // current step has not begun to count this frame.
            return;
        }
    }
    // The count is therefore 1 in a step's first frame, which check relies on to ask just once.
    ++m_nFramesInStep;
    ++m_nFrame;
    NoteFightScene();
    m_plates.Frame();
    bool bDone = false;
    switch (step.eKind) {
    case kWaitState:
        bDone = static_cast<long>(pManager->GetGameState()) == step.a;
        break;
    case kWaitPage: {
        vx::ui::Dialog* pPage = FindPage(step.a, step.strText);
        bDone = pPage && pPage->IsVisible();
        break;
    }
    case kWaitControl: {
        vx::ui::Dialog* pPage = FindPage(step.a, step.strText);
        // The control's own flag is not enough: a control of a hidden page does not end the wait.
        vx::ui::Window* pControl = pPage && pPage->IsVisible() ? pPage->GetControl(static_cast<unsigned int>(step.c)) : nullptr;
        bDone = pControl && pControl->IsVisible();
        break;
    }
    case kWayOut: {
        std::string strMissing, strAgainst;
        const bool bProven = ProveEnd(step, strMissing, strAgainst);
        // A proof against the end fails at once, while a missing one may still come until the
        // limit. This step reports its own timeout, so it is absent from the list of timed steps
        // at the end.
        if (!strAgainst.empty() || (!bProven && m_nFramesInStep >= step.b)) {
            std::printf("wayout%s %s %s\n", step.strText.c_str(), strAgainst.empty() ? "unproven" : "disproved",
                        strAgainst.empty() ? strMissing.c_str() : strAgainst.c_str());
            std::fflush(stdout);
            Fail(step, "the fight's end is not the one named");
            return;
        }
        if (!bProven) {
            break;
        }
        m_plates.AtEnd(step.strText);
        m_strWayOut = step.strText;
        m_nWayOutFrame = m_nFrame;
        // Cleared here so that the way back is credited to a tap made after the fight's end;
        // "none" is printed if the player came back without one.
        m_strWayTap = "none";
        bDone = true;
        break;
    }
    case kWayBack: {
        if (step.a < 0) {
            CScene* pScene = pManager->GetCurrentScene();
            // A town is told by three things together: the main loop is running, the scene is not
            // a fight map, and its loading has finished.
            bDone = pManager->GetGameState() == E_MAINLOOP && pScene && pScene->isfightmap == 0 &&
                    pScene->GetIsSceneLoadFinish();
        } else {
            vx::ui::Dialog* pPage = FindPage(step.a, step.strText);
            bDone = pPage && pPage->IsVisible();
        }
        if (bDone) {
            std::printf("wayout%s back-by %s %ld\n", m_strWayOut.c_str(), m_strWayTap.c_str(),
                        m_nFrame - m_nWayOutFrame);
            std::fflush(stdout);
        } else if (m_nFramesInStep >= step.b) {
            // Only the result is printed here; the timeout at the end of Step then fails the
            // script in the same frame.
            std::printf("wayout%s stuck\n", m_strWayOut.c_str());
            std::fflush(stdout);
        }
        break;
    }
    case kWaitClosed: {
        vx::ui::Dialog* pPage = FindPage(step.a, step.strText);
        // A page that does not exist counts as closed.
        bDone = !pPage || !pPage->IsVisible();
        break;
    }
    case kWaitPageOrLoop: {
        vx::ui::Dialog* pPage = FindPage(step.a, step.strText);
        bDone = pPage && pPage->IsVisible();
        // The page is asked for first, so if it is shown in the very frame the state changes, the
        // round goes on.
        if (!bDone && static_cast<long>(pManager->GetGameState()) == step.c) {
            // The round ended another way (a lost fight brings the player back
            // to town): the rest of it is skipped.
            m_nNext = NextLoop(m_nNext);
            m_nFramesInStep = 0;
            return;
        }
        break;
    }
    case kTap:
    case kPick: {
        vx::ui::Dialog* pPage = FindPage(step.a, step.strText);
        vx::ui::Window* pControl = pPage ? pPage->GetControl(static_cast<unsigned int>(step.b)) : nullptr;
        vx::ui::ListBox* pList = dynamic_cast<vx::ui::ListBox*>(pControl);
        const char* pszPage = step.strText.empty() ? nullptr : step.strText.c_str();
        // The cast of a null control gives null too. A pick needs a list box, whereas a tap takes
        // whatever control has the id.
        if (!pControl || (step.eKind == kPick && !pList)) {
            std::fprintf(stderr, "veilclient: input script line %d: no %s %ld in %s %s\n", step.nLine,
                         step.eKind == kPick ? "list box" : "control", step.b, pszPage ? "page" : "slot",
                         pszPage ? pszPage : std::to_string(step.a).c_str());
            m_bFailed = true;
            return;
        }
        PageWalk::Target target = TapTarget(step, step.eKind == kPick ? PageWalk::Target::kRow : PageWalk::Target::kControl);
        target.nID = static_cast<unsigned int>(step.b);
        target.nRow = step.c;
        NoteTap((pszPage ? std::string(pszPage) : std::to_string(step.a)) + ":" + std::to_string(step.b) +
                    (step.eKind == kPick ? "#" + std::to_string(step.c) : ""),
                target);
        if (step.eKind == kTap) {
            Press((pControl->m_rect.left + pControl->m_rect.right) / 2.0f,
                  (pControl->m_rect.top + pControl->m_rect.bottom) / 2.0f);
            // Press has just put the release off to the next frame; sending it now and clearing
            // the flag puts both events into one frame.
            if (step.d == 1) {
                PushMouse(SDL_MOUSEBUTTONUP, m_fTapX, m_fTapY);
                m_bReleasePending = false;
            }
        } else {
            // Rows run down from the item area's upper edge, the first shown at the scroll position.
            const long nRow = step.c - pList->GetScrollBarPos();
            // nRow counts from the first row shown. With the list scrolled to 3, row 5 is the
            // shown row 2; a row above or below the shown part cannot be pressed and fails the
            // script.
            if (step.c >= pList->GetItemCount() || nRow < 0 || nRow >= pList->GetDisplayMax()) {
                std::fprintf(stderr, "veilclient: input script line %d: row %ld of list box %ld is not shown\n",
                             step.nLine, step.c, step.b);
                m_bFailed = true;
                return;
            }
            const RECTF& rc = pList->m_rcItemArea;
            // y points up and rc.bottom holds the larger value. With an upper edge of 300 and rows
            // 40 high, shown row 2 is pressed at 300 - 2.5 * 40 = 200, its middle.
            Press((rc.left + rc.right) / 2.0f,
                  std::trunc(rc.bottom) - (static_cast<float>(nRow) + 0.5f) * static_cast<float>(pList->m_nLineHeight));
        }
        bDone = true;
        break;
    }
    case kType: {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // One byte less than the buffer is copied into a zeroed event, so the text is terminated.
        std::strncpy(e.text.text, step.strText.c_str(), sizeof(e.text.text) - 1);
        SDL_PushEvent(&e);
        bDone = true;
        break;
    }
    case kFrames:
        // The step's own first frame counts, so "frames 1" is done in the frame it starts and the
        // next step runs in the one after.
        bDone = m_nFramesInStep >= step.a;
        break;
    case kWaitMsg:
        bDone = m_bMsgSeen[0];
        break;
    case kScreenshot:
        // Only the name is left here. The runner fetches it with TakeScreenshot.
        m_strScreenshot = step.strText;
        bDone = true;
        break;
    case kTapObject: {
        CScene* pScene = pManager->GetCurrentScene();
        CMonster* pObject = pScene ? pScene->GetMonsterByID(static_cast<uint32_t>(step.a)) : nullptr;
        if (!pObject) {
            Fail(step, "no such object in the scene");
            return;
        }
        const RECTF& rc = pObject->GetShapeBigRect();
        kmVec2 lt{0.0f, 0.0f}, lb{0.0f, 0.0f}, rb{0.0f, 0.0f};
        // The corners are projected first and averaged on the screen afterwards. Left top and
        // right bottom give the middle across, left top and left bottom the middle of the height.
        pManager->Coordinate3DTo2D(kmVec3{rc.left, rc.top, 0.0f}, lt);
        pManager->Coordinate3DTo2D(kmVec3{rc.left, rc.bottom, 0.0f}, lb);
        pManager->Coordinate3DTo2D(kmVec3{rc.right, rc.bottom, 0.0f}, rb);
        Press((lt.x + rb.x) / 2.0f, (lt.y + lb.y) / 2.0f);
        PageWalk::Target target;
        target.eKind = PageWalk::Target::kObject;
        target.nID = static_cast<unsigned int>(step.a);
        NoteTap("object:" + std::to_string(step.a), target);
        bDone = true;
        break;
    }
    case kPress:
    case kMove:
    case kRelease:
        if (!Finger(step)) {
            return;
        }
        // A drag is noted as one step: where the finger went down and how far it went.
        if (step.eKind == kRelease) {
            const int f = static_cast<int>(step.nFinger);
            PageWalk::Target target;
            target.eKind = PageWalk::Target::kDrag;
            target.x = m_fFingerX0[f];
            target.y = m_fFingerY0[f];
            target.dx = m_fFingerX[f] - m_fFingerX0[f];
            target.dy = m_fFingerY[f] - m_fFingerY0[f];
            // NoteTap overwrites the latest tap, so the old one is saved in case this drag must
            // not count as the way back.
            const std::string strWayTap = m_strWayTap;
            NoteTap(target.Label(), target);
            if (m_nFingerDownFrame[f] < m_nWayOutFrame) {
                // A press held since before the fight's end did not lead back.
                m_strWayTap = strWayTap;
            }
        } else if (step.eKind == kPress) {
            // Release compares this frame with the way-out's to tell whether the press came before
            // it.
            m_nFingerDownFrame[step.nFinger] = m_nFrame;
        }
        bDone = true;
        break;
    case kTapAt: {
        vx::ui::Dialog* pPage = FindPage(step.a, step.strText);
        // The point is in design units of the whole screen, not relative to the page. The page
        // only has to be shown, so that the tap is not sent to something else.
        if (!pPage || !pPage->IsVisible()) {
            Fail(step, "the page is not shown");
            return;
        }
        Press(static_cast<float>(step.c), static_cast<float>(step.d));
        PageWalk::Target target = TapTarget(step, PageWalk::Target::kPoint);
        target.x = static_cast<float>(step.c);
        target.y = static_cast<float>(step.d);
        NoteTap((step.strText.empty() ? std::to_string(step.a) : step.strText) + "@" + std::to_string(step.c) + "," +
                std::to_string(step.d),
                target);
        bDone = true;
        break;
    }
    case kCall: {
        CToLuaScript* pScript = pManager->GetGlobalScript(GameManager::GLOBAL_SCRIPT_PUBLIC);
        lua_State* L = pScript ? pScript->GetLuaState() : nullptr;
        if (!L) {
            Fail(step, "no public script");
            return;
        }
        // 0 called, 1 no such function, 2 failed.
        int nOutcome = 0;
        // The calls into Lua run inside LuaProtect, and the lambda reports through nOutcome, as it
        // has no result of its own. bRan tells whether the lambda ran through.
        const bool bRan = LuaProtect(L, "input script", [&](lua_State* S) {
            lua_getglobal(S, step.strText.c_str());
            if (!lua_isfunction(S, -1)) {
                lua_pop(S, 1);
                nOutcome = 1;
                return;
            }
            for (long i = 0; i < step.b; ++i) {
                // The bit mask from Parse decides the Lua type, because a 1 meant as true and a 1
                // meant as a number are stored alike.
                if (step.c & (1L << i)) {
                    lua_pushboolean(S, step.args[i] != 0);
                } else {
                    lua_pushnumber(S, static_cast<lua_Number>(step.args[i]));
                }
            }
            // lua_pcall removes the function and its arguments in either case. On failure it
            // leaves the error on the stack, which is popped after printing so that the stack is
            // as before.
            if (lua_pcall(S, static_cast<int>(step.b), 0, 0) != 0) {
                char buf[32];
                std::fprintf(stderr, "veilclient: input script line %d: %s\n", step.nLine,
                             LuaErrorText(S, -1, buf, sizeof(buf)));
                lua_pop(S, 1);
                nOutcome = 2;
            }
        });
        if (nOutcome == 1) {
            Fail(step, "no such function of the public script");
            return;
        }
        // The flag is set directly instead of through Fail, since the error text has already been
        // printed with the line number.
        if (!bRan || nOutcome == 2) {
            m_bFailed = true;
            return;
        }
        bDone = true;
        break;
    }
    case kBack: {
        // The key goes straight to the dispatcher and not through the SDL queue, so its handlers
        // have run when this returns.
        cc::CCDirector::sharedDirector()->getKeypadDispatcher()->dispatchKeypadMSG(cc::kTypeBackClicked);
        PageWalk::Target target;
        target.eKind = PageWalk::Target::kBack;
        NoteTap("back", target);
        bDone = true;
        break;
    }
    case kOpen: {
        // A page no control opens (the hireable list): as its opener would.
        vx::ui::Dialog* pPage = FindPage(step.a, step.strText);
        if (!pPage) {
            Fail(step, "no such page");
            return;
        }
        if (!step.strGoods.empty()) {
            // The upgrade page as the description pages' level-up button opens
            // it, for the item of that goods id.
            auto* pUpgrade = dynamic_cast<CEquipLevelUpPage*>(pPage);
            if (!pUpgrade) {
                Fail(step, "the page opens for no goods");
                return;
            }
            pUpgrade->Open(step.strGoods.c_str());
        } else if (auto* pPartner = dynamic_cast<CPartnerSystemPage*>(pPage)) {
            // The partner list as the fight's partner bar opens it: it asks for
            // the members and shows itself when they arrive.
            CScene* pScene = gm::GetCurrentScene();
            pPartner->Open(pScene ? pScene->GetSceneID() : 0, 0, 0,
                           CNewSceneSelectPage::PAGEOPENFROM_SCENE);
        } else if (auto* pWorldMap = dynamic_cast<CWorldMapPage*>(pPage)) {
            // The world map as its openers open it: on the current scene's
            // map, with its painting loaded.
            pWorldMap->Open(-1);
        } else {
            pPage->Open();
        }
        bDone = true;
        break;
    }
    case kClose: {
        vx::ui::Dialog* pPage = FindPage(step.a, step.strText);
        if (!pPage) {
            Fail(step, "no such page");
            return;
        }
        if (auto* pPartner = dynamic_cast<CPartnerSystemPage*>(pPage)) {
            pPartner->CloseKept();
        } else {
            pPage->Close();
        }
        bDone = true;
        break;
    }
    case kCheck:
        // Asked on the first frame; the runner checks over the next three.
        if (m_nFramesInStep == 1) {
            m_pCheckPage = FindPage(step.a, step.strText);
            if (!m_pCheckPage) {
                Fail(step, "no such page");
                return;
            }
            m_pCheckUnder = step.c ? FindPage(step.c, std::string()) : nullptr;
            if (step.c && !m_pCheckUnder) {
                // Takes the request back, so that the runner does not collect a check whose lower
                // page is missing.
                m_pCheckPage = nullptr;
                Fail(step, "no such page under it");
                return;
            }
            m_nCheckSlot = step.strText.empty() ? static_cast<int>(step.a) : 0;
            m_strCheckName = step.strText.empty() ? "page" + std::to_string(step.a)
                                                  : step.strText.substr(0, step.strText.size() - 4);
        }
        // Holds the script still while the frames of the check are drawn, so that the next step
        // cannot change the page under it.
        bDone = m_nFramesInStep >= kCheckFrames;
        break;
    case kMark:
        // Counts the first round; later ones are counted by the loop, which jumps to the step
        // after this one.
        ++m_nRounds;
        bDone = true;
        break;
    case kAutoFight: {
        // As the fight HUD's auto-fight toggle does: the main player's brain fights on its own.
        CPlayer* pPlayer = GameManager::GetInstance()->GetMainPlayer();
        if (!pPlayer) {
            Fail(step, "no main player");
            return;
        }
        pPlayer->StartAAI(88);
        bDone = true;
        break;
    }
    case kAnswerReconnect:
        // This only turns the answering on. From the next frame Step looks for the box and holds
        // the steps while the connection is away.
        m_bAnswerReconnect = true;
        bDone = true;
        break;
    case kWalkPages: {
        if (WalkDrag()) {
            break;  // a drag of the walk's replay takes its frames
        }
        PageWalk::Action action;
        // The walk decides on at most one input per frame: a drag, a tap or the back key. It is
        // carried out even when the walk says it is done.
        bDone = m_walk.Step(action);
        if (action.bDrag) {
            BeginWalkDrag(action);
        } else if (action.bTap) {
            Press(action.x, action.y);
        } else if (action.bBack) {
            cc::CCDirector::sharedDirector()->getKeypadDispatcher()->dispatchKeypadMSG(cc::kTypeBackClicked);
        }
        break;
    }
    case kLoop: {
        const auto elapsed = std::chrono::steady_clock::now() - m_tStart;
        // The time is compared only here, so a round that has begun is played to its end and the
        // script may run longer than the given minutes.
        if (elapsed < std::chrono::minutes(step.a)) {
            ++m_nRounds;
            m_nNext = static_cast<size_t>(step.c);
            m_nFramesInStep = 0;
            // A message that came in the old round must not end a wait of the new one.
            m_bMsgSeen[0] = m_bMsgSeen[1] = false;
            return;
        }
        bDone = true;
        break;
    }
    case kConfirmUpdate: {
        const int nStartUp = versionupdate::CVersionUpdatePage::GetInstance()->GetState();
        bDone = pManager->GetGameState() != E_VERSIONUPDATE || nStartUp >= 5;
        // While the page stays in this state the press is repeated every second frame, the frame
        // between going to the release.
        if (!bDone && nStartUp == 4) {
            // The OK button lies centred on the bottom edge.
            Press(static_cast<float>(vx::graphics::GetDesignWidth()) / 2.0f, 10.0f);
        }
        break;
    }
    }
    // Being done is asked before the limit, so a wait that is fulfilled in its last frame still
    // passes.
    if (bDone) {
        Advance();
    } else if ((step.eKind == kWaitState || step.eKind == kWaitPage || step.eKind == kConfirmUpdate ||
                step.eKind == kWaitMsg || step.eKind == kWaitPageOrLoop || step.eKind == kWaitControl ||
                step.eKind == kWaitClosed || step.eKind == kWayBack) &&
               m_nFramesInStep >= step.b) {
        std::fprintf(stderr, "veilclient: input script line %d timed out\n", step.nLine);
        m_bFailed = true;
    }
}

void InputScript::BeginWalkDrag(const PageWalk::Action& action)
{
    // As the script's drags are written: down, moves of at most 100 units
    // two frames apart, the last unit on its own, up.
    m_walkDrag.clear();
    // The longer axis sets the number of moves. For dx 250 and dy 0 there are ceil(249 / 100) = 3
    // moves, at 100, 200 and 249, and the last unit to 250 follows on its own.
    const float fLength = std::max(std::fabs(action.dx), std::fabs(action.dy));
    m_walkDrag.push_back({SDL_FINGERDOWN, action.x, action.y});
    const float fSteps = std::max(1.0f, std::ceil((fLength - 1.0f) / 100.0f));
    for (float i = 1.0f; i <= fSteps; i += 1.0f) {
        // The share of the way covered after move i, capped one unit short of the end: 0.4, 0.8
        // and 0.996 for a length of 250. For a length of 1 or less it is 0, which also avoids
        // dividing by zero.
        const float k = fLength > 1.0f ? std::min(i * 100.0f, fLength - 1.0f) / fLength : 0.0f;
        // An entry of type 0 is an idle frame: WalkDrag counts it but sends nothing.
        m_walkDrag.push_back({0, 0.0f, 0.0f});
        m_walkDrag.push_back({SDL_FINGERMOTION, action.x + action.dx * k, action.y + action.dy * k});
    }
    m_walkDrag.push_back({0, 0.0f, 0.0f});
    m_walkDrag.push_back({SDL_FINGERMOTION, action.x + action.dx, action.y + action.dy});
    m_walkDrag.push_back({0, 0.0f, 0.0f});
    m_walkDrag.push_back({SDL_FINGERUP, action.x + action.dx, action.y + action.dy});
    m_nWalkDrag = 0;
}

// Plays one entry of the drag per frame. True means that the frame is taken; false, once the list
// is used up, lets the walk decide on its next action.
bool InputScript::WalkDrag()
{
    if (m_nWalkDrag >= m_walkDrag.size()) {
        return false;
    }
    const WalkDragEvent& e = m_walkDrag[m_nWalkDrag++];
    if (e.nType != 0) {
        // Finger 1 is also a number the script's own press, move and release can use.
        PushFinger(e.nType, 1, e.x, e.y);
    }
    return true;
}

// Tells ahead whether the coming frame may be wanted as a picture. It has to cover whatever
// TakeCheck and TakeScreenshot can ask for, and the frame a script ends on.
bool InputScript::ReadsNextFrame() const
{
    if (m_bFailed) {
        return false;
    }
    if (m_nNext >= m_vSteps.size()) {
        // A last tap's release ends the script on the next frame.
        return m_bReleasePending;
    }
    const Kind eKind = m_vSteps[m_nNext].eKind;
    if (m_bWalks && m_walk.Checking()) {
        return true;  // a check of a page the script's taps opened
    }
    if (eKind == kWalkPages) {
        // A walk is thousands of frames of which only the one it ends on may be read.
        return m_walk.Checking() || (m_nNext + 1 == m_vSteps.size() && m_walk.Ending());
    }
    return eKind == kScreenshot || eKind == kCheck || m_nNext + 1 == m_vSteps.size();
}

// Hands a waiting check to the runner. A check step of the script goes before those of the walk
// and is not marked as in place.
bool InputScript::TakeCheck(vx::ui::Dialog*& pPage, int& nSlot, std::string& strName, vx::ui::Dialog*& pUnder,
                            bool& bInPlace)
{
    bInPlace = false;
    if (!m_pCheckPage) {
        // The reach walk's checks of the pages it reaches, where a player meets them.
        bInPlace = true;
        return m_bWalks && m_walk.TakeCheck(pPage, nSlot, strName, pUnder);
    }
    pPage = m_pCheckPage;
    pUnder = m_pCheckUnder;
    nSlot = m_nCheckSlot;
    strName = m_strCheckName;
    // Clearing the page marks the request as taken, so one step gives one check although it lasts
    // several frames.
    m_pCheckPage = nullptr;
    return true;
}

bool InputScript::TakeScreenshot(std::string& strName)
{
    if (m_strScreenshot.empty()) {
        return false;
    }
    // The swap leaves the caller's old text in the member, so it is cleared to keep that from
    // being taken for another request.
    strName.swap(m_strScreenshot);
    m_strScreenshot.clear();
    return true;
}
