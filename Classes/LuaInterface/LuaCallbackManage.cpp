/*
 * Keeps the waits that scripts start, such as a delay, a touch, a guide step, a talk, a skill or a
 * message box, and calls a script function when each one ends. Every wait is a heap record in one
 * list. Input handlers pass each event to all the records, which mostly just note it in a done
 * flag. Loop then polls exec on each record, and a nonzero result makes it drop the record, call
 * the function named in m_szFunction with m_szArgument, and delete the record. A record must
 * therefore have both buffers filled by the time its exec returns nonzero.
 */
#include "LuaInterface/LuaCallbackManage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jansson.h>

#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/hud/MainScenePage.h"
#include "LuaInterface/ScriptGuideGlue.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Shape.h"
#include "scene/Skill.h"
#include "vxConsole.h"
#include "vxMath/vxMath.h"
#include "vxTime.h"

namespace {

bool CloseGuide()
{
    return gm::IsGameInNeedCloseGuideState();
}

uint32_t Now()
{
    return vx::time::GetCurTime();
}

// Copies at most nSize - 1 bytes and terminates the result, so "abcdef" in a buffer of 4 becomes
// "abc". A null source gives an empty string. nSize must be at least 1, since 0 would wrap in the
// subtraction.
void CopyText(char* pDst, size_t nSize, const char* pszSrc)
{
    const size_t n = pszSrc ? strnlen(pszSrc, nSize - 1) : 0;
    // memcpy must not be given a null source, even for zero bytes.
    if (n) {
        memcpy(pDst, pszSrc, n);
    }
    pDst[n] = '\0';
}

// Gives null when there is no scene, no such child, or a child that is not a CShape. Records keep
// the id and look the object up again on each poll, so they never hold a pointer to an object the
// scene has freed.
CShape* FindSceneShape(int nType, int nID)
{
    CScene* pScene = gm::GetCurrentScene();
    return pScene ? dynamic_cast<CShape*>(pScene->FindChildObject(nType, nID)) : nullptr;
}

// The talk box's reply: a chosen value that is a number stays a number, any
// other text becomes a JSON string.
void WriteTalkReply(char* pDst, size_t nSize, const char* pszChosen)
{
    json_t* value = nullptr;
    if (pszChosen) {
        char* end = nullptr;
        const double d = strtod(pszChosen, &end);
        // The whole text must be a number: "12" replies {"ret":12}, while "12a" and "" stay
        // strings. strtod also accepts "inf" and "nan", which JSON cannot express as numbers, so
        // they become strings too.
        if (end != pszChosen && *end == '\0' && std::isfinite(d)) {
            // Whole values go out as integers, so "5.0" replies 5. The bound lies below 2^53,
            // where a double still holds every integer exactly, and it keeps the cast in range.
            value = (d == std::trunc(d) && std::fabs(d) < 9.0e15) ? json_integer(static_cast<json_int_t>(d))
                                                                   : json_real(d);
        } else {
            value = json_string(pszChosen);
        }
    }
    json_t* obj = json_object();
    // The value is null when nothing was chosen or when json_string refused text that is not valid
    // UTF-8; both reply -1. The object takes over the value's reference, so only the object is
    // released below.
    json_object_set_new(obj, "ret", value ? value : json_integer(-1));
    char* text = json_dumps(obj, JSON_COMPACT);
    CopyText(pDst, nSize, text ? text : "{\"ret\":-1}");
    free(text);
    json_decref(obj);
}

}  // namespace

// Turns a span into a point on the Now() clock, which records compare at each poll. At clock 5000
// a span of 300 gives 5300: tagwait ends at 5300 itself, the records that test with > from 5301
// on. Only -1 selects the forever span.
uint32_t CallbackDeadline(int nTimeOut)
{
    const uint32_t dwSpan = nTimeOut == -1 ? CALLBACK_TIMEOUT_FOREVER : static_cast<uint32_t>(nTimeOut);
    return Now() + dwSpan;
}

// ---- tagcallbackParent ----

tagcallbackParent::tagcallbackParent()
{
    m_szFunction[0] = '\0';
    m_szArgument[0] = '\0';
}

// A null name or argument is stored as an empty string, and Loop calls nothing for an empty name.
// Texts longer than the buffers are cut. The arguments must not point into this record's own
// buffers, which are cleared before the copy.
void tagcallbackParent::setcallbackfunction(const char* pszName, const char* pszArg)
{
    memset(m_szFunction, 0, sizeof(m_szFunction));
    memset(m_szArgument, 0, sizeof(m_szArgument));
    CopyText(m_szFunction, sizeof(m_szFunction), pszName);
    CopyText(m_szArgument, sizeof(m_szArgument), pszArg);
}

// ---- record kinds ----

int tagwait::exec()
{
    return (CloseGuide() || Now() >= m_dwDeadline) ? 1 : 0;
}

tagwaittouch::tagwaittouch(int nTimeOut) : m_bDone(false), m_dwDeadline(CallbackDeadline(nTimeOut)) {}

// Only sets the flag; the record ends at the next exec, so the script function runs from Loop and
// not from inside the touch handler.
int tagwaittouch::ontouchscreen()
{
    m_bDone = true;
    return 1;
}

int tagwaittouch::exec()
{
    if (CloseGuide() || Now() > m_dwDeadline) {
        m_bDone = true;
    }
    return m_bDone ? 1 : 0;
}

int tagGuideWaitBase::ontouchscreenguidecontrol()
{
    m_bDone = true;
    return 0;
}

// Common ending of the guide waits, whether by touch, timeout or the close-guide state. The game's
// guide flags are cleared first, then OnGuideEnd lets the kind of guide close what it opened. This
// happens once, since Loop deletes the record after a nonzero result.
int tagGuideWaitBase::exec()
{
    if (CloseGuide() || Now() > m_dwDeadline) {
        m_bDone = true;
    }
    if (!m_bDone) {
        return 0;
    }
    GameManager* gm = GameManager::GetInstance();
    gm->SetGuideState(false);
    gm->SetIsDoingWaitTouchGuide(false);
    OnGuideEnd();
    return 1;
}

int tagwaittouchguide::checkisright(const char* pszPage, int nControlID, int nTextID, int /*nTimeOut*/, bool bForced,
                                    bool bPanel)
{
    return GameManager::GetInstance()->OpenGuideNow(pszPage, nControlID, nTextID, bForced, bPanel) ? 1 : 0;
}

int tagwaittouchhuodongguide::checkisright(int nKey, int nTextID, int /*nTimeOut*/, bool bForced, bool bPanel)
{
    return OpenHuodongGuide(nKey, nTextID, bForced, bPanel);
}

int tagwaittouchactivityguide::checkisright(int nActivityID, int nTextID, int /*nTimeOut*/, bool bForced, bool bPanel)
{
    return OpenActivityBarGuide(nActivityID, nTextID, bForced, bPanel);
}

int tagwaittouchrectguide::checkisright(int nLeft, int nRight, int nTop, int nBottom, int nTextID, int /*nTimeOut*/,
                                        bool bForced, bool bPanel)
{
    // The script's order is left, right, top, bottom, but OpenGuideNow takes left, top, right,
    // bottom: (10, 90, 20, 60) is passed on as (10, 20, 90, 60).
    return GameManager::GetInstance()->OpenGuideNow(nLeft, nTop, nRight, nBottom, nTextID, bForced, bPanel) ? 1 : 0;
}

int tagwaittouchpicguide::ontouchscreen()
{
    m_bDone = true;
    return 1;
}

int tagwaittouchpicguide::checkisright(int nImageSetID, int nIconID)
{
    GameManager::GetInstance()->OpenPictureGuideNow(nImageSetID, nIconID);
    return 1;
}

void tagwaittouchpicguide::OnGuideEnd()
{
    GameManager::GetInstance()->ClosePictureGuideNow();
}

int tagwaittouchfunctionguide::onfunctionguildtouch()
{
    m_bDone = true;
    return 1;
}

int tagwaittouchfunctionguide::checkisright(int nFirst, int nSecond)
{
    OpenFunctionGuidePage(nFirst, nSecond);
    return 1;
}

void tagwaittouchfunctionguide::OnGuideEnd()
{
    CloseFunctionGuidePage();
}

int tagwaittouchgodguide::checkisright(const char* pszText)
{
    // The record's copy is cut to its buffer; the page opened below gets the full text.
    CopyText(m_szGuideText, sizeof(m_szGuideText), pszText);
    GameManager::GetInstance()->OpenGodGirlGuideNow(pszText);
    return 1;
}

void tagwaittouchgodguide::OnGuideEnd()
{
    CloseGodGirlGuide();
}

int tagslowanimuntilskillend::exec()
{
    // Under the close-guide condition the slow motion ends too, so the game
    // does not stay slowed after the scene is left.
    if (!CloseGuide()) {
        GameManager* gm = GameManager::GetInstance();
        CPlayer* pPlayer = gm->GetMainPlayer();
        // A missing scene, player or skill counts as a finished skill, so the wait cannot hang on
        // something that is gone.
        CSkill* pSkill = (gm->GetCurrentScene() && pPlayer) ? pPlayer->GetCurSkill() : nullptr;
        m_bDone = !pSkill || pSkill->IsFinish();
        if (!m_bDone) {
            return 0;
        }
    }
    TimeRadioEffect(1.0f, 0);
    return 1;
}

// Has no deadline: it lasts until the talk state returns to 0, or ends the talk itself in the
// close-guide state.
int tagwaittalkfinish::exec()
{
    GameManager* gm = GameManager::GetInstance();
    if (CloseGuide()) {
        gm->EndTalk();
        return 1;
    }
    return gm->getTalkState() == 0 ? 1 : 0;
}

// Reads the box from a JSON object: "name" and "content" are ids, "npcpicpath" is the picture, and
// every other key is an option whose value is the reply. {"name":12,"content":"340","Yes":1} gives
// NPC 12, text 340 and the option "Yes" replying 1. Returns 0 only for null or unparsable text; a
// JSON array still opens a box, without options.
int tagtalkbox::checkisright(const char* pszJson)
{
    json_error_t err;
    json_t* root = pszJson ? json_loads(pszJson, 0, &err) : nullptr;
    if (!root) {
        return 0;
    }
    int nNpcID = 0;
    int nTextID = 0;
    std::string strPic;
    m_vOptions.clear();
    if (json_is_object(root)) {
        const char* key;
        json_t* value;
        json_object_foreach(root, key, value) {
            if (!strcmp(key, "name") || !strcmp(key, "content")) {
                // Read as a number, held to the range of an id.
                double d = json_is_number(value)   ? json_number_value(value)
                           : json_is_string(value) ? static_cast<double>(strtoll(json_string_value(value), nullptr, 10))
                                                   : 0.0;
                // Clamped before the cast, because converting an out-of-range double to int is
                // undefined: 3000000000 becomes 2147483647.
                d = std::isfinite(d) ? std::min(std::max(d, -2147483648.0), 2147483647.0) : 0.0;
                const int n = static_cast<int>(d);
                (key[0] == 'n' ? nNpcID : nTextID) = n;
            } else if (!strcmp(key, "npcpicpath")) {
                strPic = json_is_string(value) ? json_string_value(value) : "";
            } else {
                std::string text;
                if (json_is_string(value)) {
                    text = json_string_value(value);
                } else if (json_is_number(value) && json_number_value(value) != 0) {
                    // Fractions are rounded, so 2.6 is stored as "3". A numeric 0, like a boolean,
                    // null or nested value, leaves the text empty, and choosing that option
                    // replies -1; the string "0" replies 0.
                    char buf[64];
                    snprintf(buf, sizeof(buf), "%.0f", json_number_value(value));
                    text = buf;
                }
                m_vOptions.emplace_back(key, text);
            }
        }
    }
    // The key and value strings belong to root, so it is released only after they have been
    // copied.
    json_decref(root);
    // Only the displayed copy is sorted, largest reply value first; the stable sort keeps options
    // of equal value in their order. The choice comes back as a key, so m_vOptions needs no
    // particular order.
    std::vector<tagtalkbox_str_str> display = m_vOptions;
    std::stable_sort(display.begin(), display.end(), [](const tagtalkbox_str_str& a, const tagtalkbox_str_str& b) {
        return vx::math::str2uint32(a.second.c_str()) > vx::math::str2uint32(b.second.c_str());
    });
    ShowNpcTalkBox(nullptr, nNpcID, nTextID, display, strPic.c_str());
    return 1;
}

// An unknown or null key leaves m_szChosen empty but still ends the wait, which exec then answers
// with -1.
int tagtalkbox::ontalboxselected(const char* pszKey)
{
    m_szChosen[0] = '\0';
    for (const tagtalkbox_str_str& o : m_vOptions) {
        if (pszKey && o.first == pszKey) {
            CopyText(m_szChosen, sizeof(m_szChosen), o.second.c_str());
            break;
        }
    }
    m_bDone = true;
    return 1;
}

int tagtalkbox::exec()
{
    if (CloseGuide()) {
        m_bDone = true;
    }
    if (!m_bDone) {
        return 0;
    }
    // The reply is written here because Loop reads m_szArgument right after exec returns nonzero.
    // With no reply text, as when the close-guide state ends the wait before a choice, the script
    // gets -1 and the box is closed from here.
    if (m_szChosen[0]) {
        WriteTalkReply(m_szArgument, sizeof(m_szArgument), m_szChosen);
    } else {
        CopyText(m_szArgument, sizeof(m_szArgument), "{\"ret\":-1}");
        CloseNpcTalkBox();
    }
    return 1;
}

// Passes each touch to TouchTalkText until that reports the end; once done, touches arriving
// before the next exec are not passed on.
int tagTalkEndWaitBase::ontouchscreen()
{
    if (m_bDone) {
        return 1;
    }
    m_bDone = TouchTalkText();
    return m_bDone ? 1 : 0;
}

// Only the close-guide state ends the talk itself; a timeout just ends the wait.
int tagTalkEndWaitBase::exec()
{
    if (CloseGuide()) {
        GameManager::GetInstance()->EndTalk();
        return 1;
    }
    if (Now() > m_dwDeadline) {
        m_bDone = true;
    }
    return m_bDone ? 1 : 0;
}

// Talker 0 means the main player speaks, and nThird is then unused.
int tagwaitplayerormonstertalkend::checkisright(int nTalkerID, int nTalkID, int nThird)
{
    GameManager* gm = GameManager::GetInstance();
    if (nTalkerID != 0) {
        gm->NpcTalkWithID(nTalkerID, nTalkID, nThird);
    } else {
        gm->PlayerTalkWithID(nTalkID);
    }
    return 1;
}

int tagwaitplayerormonstertalkendex::checkisright(int nTalkerID, const char* pszText, int nThird)
{
    GameManager* gm = GameManager::GetInstance();
    if (nTalkerID != 0) {
        gm->NpcTalkWithStr(nTalkerID, pszText, nThird);
    } else {
        gm->PlayerTalkWithStr(pszText);
    }
    return 1;
}

int tagwaitplayerormonstertalkendex2::checkisright(const char* pszTalker, const char* pszText, int nThird)
{
    GameManager* gm = GameManager::GetInstance();
    if (pszTalker && *pszTalker) {
        gm->NpcTalkWithStr(pszTalker, pszText, nThird);
    } else {
        gm->PlayerTalkWithStr(pszText);
    }
    return 1;
}

int tagsettimeout::exec()
{
    return (CloseGuide() || Now() > m_dwDeadline) ? 1 : 0;
}

tagOnTouchFreeUseBtn::tagOnTouchFreeUseBtn(int nObjectID) : m_nObjectID(nObjectID), m_bDone(false)
{
    CShape* pShape = FindSceneShape(2, nObjectID);
    if (pShape) {
        pShape->ShowFreeUseBtn(true);
        vx::console::OutputEx(14, "tagOnTouchFreeUseBtn::tagOnTouchFreeUseBtn(%d)\n", nObjectID);
    } else {
        // With no such object the record is created already done, so the first Loop removes it and
        // still calls its function, if one is set.
        m_bDone = true;
        m_nObjectID = 0;
    }
}

int tagOnTouchFreeUseBtn::checkisright(int nObjectID)
{
    return FindSceneShape(2, nObjectID) ? 1 : 0;
}

// Every waiting record receives the press, so one for another object must leave its state
// unchanged.
int tagOnTouchFreeUseBtn::ontouchfreeusebutten(int nObjectID)
{
    if (nObjectID != m_nObjectID) {
        return m_bDone ? 1 : 0;
    }
    m_bDone = true;
    return 1;
}

// Ends on the press, or when the object is gone or has no HP, the player is missing or has walked
// away, or the close-guide state holds. Loop calls the same function in each case.
int tagOnTouchFreeUseBtn::exec()
{
    if (m_bDone) {
        vx::console::OutputEx(14, "tagOnTouchFreeUseBtn::exec1(%d)\n", m_nObjectID);
        return 1;
    }
    CShape* pShape = FindSceneShape(2, m_nObjectID);
    if (!pShape) {
        vx::console::OutputEx(14, "tagOnTouchFreeUseBtn::exec1(%d)\n", m_nObjectID);
        m_bDone = true;
        return 1;
    }
    if (CloseGuide()) {
        pShape->ShowFreeUseBtn(false);
        return 1;
    }
    if (pShape->GetHP() == 0) {
        vx::console::OutputEx(14, "tagOnTouchFreeUseBtn::exec1(%d)\n", m_nObjectID);
        m_bDone = true;
        return 1;
    }
    CPlayer* pPlayer = gm::GetMainPlayer();
    if (!pPlayer) {
        m_bDone = true;
        return 1;
    }
    const float dx = pPlayer->GetPosX() - pShape->GetPosX();
    const float dy = pPlayer->GetPosY() - pShape->GetPosY();
    // Exactly 3 still counts as near: offsets (3, 0) keep waiting, while (2, 2.5), about 3.2 away,
    // end the wait.
    if (std::sqrt(dx * dx + dy * dy) > 3.0f) {
        pShape->ShowFreeUseBtn(false);
        m_bDone = true;
        return 1;
    }
    return 0;
}

// The object must exist when the wait is checked, whereas exec later takes a vanished object as a
// finished skill.
int tagwaitskillfinish::checkisright()
{
    return FindSceneShape(m_nObjectType, m_nObjectID) ? 1 : 0;
}

int tagwaitskillfinish::exec()
{
    if (CloseGuide()) {
        return 1;
    }
    CShape* pShape = FindSceneShape(m_nObjectType, m_nObjectID);
    CSkill* pSkill = pShape ? pShape->GetCurSkill() : nullptr;
    m_bDone = !pSkill || pSkill->IsFinish();
    return m_bDone ? 1 : 0;
}

tagwaitmsgboxback::tagwaitmsgboxback(int nTimeOut) : m_dwDeadline(CallbackDeadline(nTimeOut)), m_bDone(false) {}

int tagwaitmsgboxback::checkisright(const char* pszText, const char* pszYes, const char* pszYesArg, const char* pszNo,
                                    const char* pszNoArg)
{
    // Absent (null) differs from "": "" is a given callback that calls nothing.
    if (!pszYes || !HasMsgBoxPage()) {
        return 0;
    }
    // The answers' functions are kept apart from m_szFunction until a button is pressed, so a
    // timeout or the close-guide state leaves the record's own function in place.
    m_strYes = pszYes;
    m_strYesArg = pszYesArg ? pszYesArg : "";
    const bool bYesNo = pszNo != nullptr;
    if (bYesNo) {
        m_strNo = pszNo;
        m_strNoArg = pszNoArg ? pszNoArg : "";
    }
    OpenScriptMsgBox(pszText, bYesNo ? 1 : 0);
    return 1;
}

// Makes the chosen answer the record's function; Loop calls it once exec sees the flag.
int tagwaitmsgboxback::ontouchyes()
{
    m_bDone = true;
    setcallbackfunction(m_strYes.c_str(), m_strYesArg.c_str());
    return 1;
}

int tagwaitmsgboxback::ontouchno()
{
    m_bDone = true;
    setcallbackfunction(m_strNo.c_str(), m_strNoArg.c_str());
    return 1;
}

int tagwaitmsgboxback::exec()
{
    if (CloseGuide()) {
        return 1;
    }
    if (Now() > m_dwDeadline) {
        m_bDone = true;
    }
    return m_bDone ? 1 : 0;
}

// ---- LuaCallbackManage ----

LuaCallbackManage::LuaCallbackManage()
{
    // Only saves early reallocations; the list may grow beyond this.
    m_vRecords.reserve(256);
}

// Records still waiting are deleted without calling their functions.
LuaCallbackManage::~LuaCallbackManage()
{
    for (tagcallbackParent* p : m_vRecords) {
        delete p;
    }
}

LuaCallbackManage* LuaCallbackManage::GetInstance()
{
    static LuaCallbackManage s_manage;
    return &s_manage;
}

// Takes ownership: the record must come from new and be added once, since Loop or the destructor
// deletes it. Script functions may add records while Loop is running.
void LuaCallbackManage::addtocallbacklist(tagcallbackParent* pRecord)
{
    m_vRecords.push_back(pRecord);
}

// Slots emptied during a running Loop are not counted, so a script function does not see its own
// finished record here.
size_t LuaCallbackManage::GetRecordCount() const
{
    return static_cast<size_t>(
        std::count_if(m_vRecords.begin(), m_vRecords.end(), [](tagcallbackParent* p) { return p; }));
}

void LuaCallbackManage::Loop()
{
    // A script function called below may enter Loop again. The depth lets only the outermost call
    // compact the list: if an inner one erased slot 0 while the outer stood there, the next record
    // would move into slot 0 and be skipped.
    ++m_nWalkDepth;
    // Indexes and re-reads the size, because a script function may add records and reallocate the
    // vector; records added this way are polled in the same pass.
    for (size_t i = 0; i < m_vRecords.size(); ++i) {
        tagcallbackParent* p = m_vRecords[i];
        if (!p || !p->exec()) {
            continue;
        }
        // Emptied before the script runs, so an inner Loop or an input event cannot reach this
        // record again and delete it twice. The record itself lives until after the call, which
        // reads its buffers.
        m_vRecords[i] = nullptr;
        CToLuaScript* pScript = gm::GetGlobalScript(gm::GLOBAL_SCRIPT_PAGE);
        if (p->m_szFunction[0] && pScript) {
            // An empty argument means the function is called with no argument, not with an empty
            // string.
            if (p->m_szArgument[0]) {
                pScript->ExecuteGlobalFunction(p->m_szFunction, p->m_szArgument);
            } else {
                pScript->ExecuteGlobalFunction(p->m_szFunction);
            }
        }
        delete p;
    }
    --m_nWalkDepth;
    if (m_nWalkDepth == 0) {
        m_vRecords.erase(std::remove(m_vRecords.begin(), m_vRecords.end(), nullptr), m_vRecords.end());
    }
}

// Walks by index for the same reason as Loop, and skips the slots Loop has emptied but not yet
// removed.
template <class F>
void LuaCallbackManage::ForEachRecord(F f)
{
    for (size_t i = 0; i < m_vRecords.size(); ++i) {
        if (m_vRecords[i]) {
            f(m_vRecords[i]);
        }
    }
}

// Returns true whenever a record is waiting, even if it ignores touches; the records' own results
// are not used.
bool LuaCallbackManage::OnTouScreen()
{
    bool bAny = false;
    ForEachRecord([&](tagcallbackParent* p) {
        p->ontouchscreen();
        bAny = true;
    });
    return bAny;
}

void LuaCallbackManage::OnPressFreeUseBtn(int nObjectID)
{
    ForEachRecord([&](tagcallbackParent* p) { p->ontouchfreeusebutten(nObjectID); });
}

void LuaCallbackManage::OnTalkBoxSelect(const char* pszKey)
{
    ForEachRecord([&](tagcallbackParent* p) { p->ontalboxselected(pszKey); });
}

void LuaCallbackManage::OnTouchGuideControl()
{
    ForEachRecord([](tagcallbackParent* p) { p->ontouchscreenguidecontrol(); });
}

int LuaCallbackManage::ontouchyes()
{
    ForEachRecord([](tagcallbackParent* p) { p->ontouchyes(); });
    return 1;
}

int LuaCallbackManage::ontouchno()
{
    ForEachRecord([](tagcallbackParent* p) { p->ontouchno(); });
    return 1;
}

void LuaCallbackManage::OnFunctionGuideTouch()
{
    ForEachRecord([](tagcallbackParent* p) { p->onfunctionguildtouch(); });
}
