/*
 * Starts the non-blocking waits that scripts ask for. Each function first asks MayWait, then
 * builds a record, lets the record's checkisright open its step where it has one, and hands the
 * record to LuaCallbackManage, which calls the script function later. A refusal at either point
 * leaves no record, and as the functions return nothing, the script is not told. The message box
 * wait alone bypasses AddWhenOpened, because it has two possible callbacks.
 */
#include "LuaInterface/ScriptGuideWaits.h"

#include <memory>

#include "game/GameManager.h"
#include "LuaInterface/LuaCallbackManage.h"
#include "vxUI/vxWindow.h"

namespace {

// False while no record may be created.
bool MayWait(bool bNeedConnect)
{
    // bNeedConnect is passed on unchanged. g_wait, g_waitskillfinish and g_waittalkfinish let the
    // caller choose it; the other waits pass true.
    return !gm::IsGameInNeedCloseGuideState(bNeedConnect);
}

// Opens the step (open returns 1 when shown); on success the record takes the
// callback texts and joins the pending list, otherwise it is dropped.
template <class T, class Open>
void AddWhenOpened(std::unique_ptr<T> record, Open open, const char* pszFunction, const char* pszParam)
{
    // The unique_ptr still owns the record here, so returning deletes it.
    if (!open(*record)) {
        return;
    }
    // The texts go in before the record joins the list, so the manager does not meet a record from
    // here without its function name.
    record->setcallbackfunction(pszFunction, pszParam);
    // Ownership passes to the manager with release(); the record must not be touched afterwards,
    // as Loop deletes it once complete.
    LuaCallbackManage::GetInstance()->addtocallbacklist(record.release());
}

template <class T>
void Add(std::unique_ptr<T> record, const char* pszFunction, const char* pszParam)
{
    AddWhenOpened(std::move(record), [](T&) { return 1; }, pszFunction, pszParam);
}

}  // namespace

void g_wait(int nTimeOut, const char* pszFunction, const char* pszParam, bool bNeedConnect)
{
    if (MayWait(bNeedConnect)) {
        // The deadline is fixed at the moment of the call: a time-out of 3000 ends 3,000 ms later
        // on the game clock, however many frames that takes.
        Add(std::make_unique<tagwait>(CallbackDeadline(nTimeOut)), pszFunction, pszParam);
    }
}

void g_settimeout(int nTimeOut, const char* pszFunction, const char* pszParam)
{
    if (MayWait(true)) {
        Add(std::make_unique<tagsettimeout>(CallbackDeadline(nTimeOut)), pszFunction, pszParam);
    }
}

void g_waittouch(int nTimeOut, const char* pszFunction, const char* pszParam)
{
    if (MayWait(true)) {
        // tagwaittouch takes the time-out itself, as do tagwaittouchguide and tagwaitmsgboxback,
        // while the other timed records take a finished CallbackDeadline. Both are integers, so a
        // mix-up compiles.
        Add(std::make_unique<tagwaittouch>(nTimeOut), pszFunction, pszParam);
    }
}

void g_waittouchguide(const char* pszPage, int nControlID, int nTextID, int nTimeOut, bool bForced, bool bPanel,
                      const char* pszFunction, const char* pszParam)
{
    if (!MayWait(true)) {
        return;
    }
    GameManager* gm = GameManager::GetInstance();
    // Page and control are stored in the game manager before the step is opened, and stay there
    // when checkisright answers 0 and the record is dropped. Only the stored copy turns a null
    // page into an empty string; checkisright gets the pointer as given.
    gm->m_strGuidePage = pszPage ? pszPage : "";
    gm->m_nGuideControlID = nControlID;
    AddWhenOpened(
        std::make_unique<tagwaittouchguide>(nTimeOut),
        [&](tagwaittouchguide& r) { return r.checkisright(pszPage, nControlID, nTextID, nTimeOut, bForced, bPanel); },
        pszFunction, pszParam);
}

void g_waittouchactivitypageguide(int nActivityID, int nTextID, int nTimeOut, bool bForced, bool bPanel,
                                  const char* pszFunction, const char* pszParam)
{
    if (MayWait(true)) {
        // The time-out is used twice: as the record's deadline, and unconverted as an argument of
        // checkisright.
        AddWhenOpened(std::make_unique<tagwaittouchactivityguide>(CallbackDeadline(nTimeOut)),
                      [&](tagwaittouchactivityguide& r) {
                          return r.checkisright(nActivityID, nTextID, nTimeOut, bForced, bPanel);
                      },
                      pszFunction, pszParam);
    }
}

void g_waittouchhuodongguide(int nKey, int nTextID, int nTimeOut, bool bForced, bool bPanel, const char* pszFunction,
                             const char* pszParam)
{
    if (MayWait(true)) {
        // Same argument kinds as the activity guide above, but a different record type and a key
        // in place of the activity id; the compiler cannot tell the two ints apart.
        AddWhenOpened(
            std::make_unique<tagwaittouchhuodongguide>(CallbackDeadline(nTimeOut)),
            [&](tagwaittouchhuodongguide& r) { return r.checkisright(nKey, nTextID, nTimeOut, bForced, bPanel); },
            pszFunction, pszParam);
    }
}

void g_waittouchrectguide(float fLeft, float fTop, float fRight, float fBottom, int nTextID, int nTimeOut,
                          bool bForced, bool bPanel, const char* pszFunction, const char* pszParam)
{
    if (MayWait(true)) {
        // The script gives left, top, right, bottom, but checkisright wants left, right, top,
        // bottom, so 10, 20, 110, 60 is passed on as 10, 110, 20, 60. HeldCoord must come before
        // the casts, because converting NaN or a float beyond the int range to int is undefined.
        AddWhenOpened(std::make_unique<tagwaittouchrectguide>(CallbackDeadline(nTimeOut)),
                      [&](tagwaittouchrectguide& r) {
                          // Edges as window geometry: NaN as 0, within +-2^24.
                          return r.checkisright(static_cast<int>(vx::ui::HeldCoord(fLeft)),
                                                static_cast<int>(vx::ui::HeldCoord(fRight)),
                                                static_cast<int>(vx::ui::HeldCoord(fTop)),
                                                static_cast<int>(vx::ui::HeldCoord(fBottom)), nTextID, nTimeOut,
                                                bForced, bPanel);
                      },
                      pszFunction, pszParam);
    }
}

void g_waittouchpicguide(int nImageSetID, int nIconID, int nTimeOut, const char* pszFunction, const char* pszParam)
{
    if (MayWait(true)) {
        // Here the time-out lives only in the record's deadline; checkisright is not given it. The
        // function and girl guides below do the same.
        AddWhenOpened(std::make_unique<tagwaittouchpicguide>(CallbackDeadline(nTimeOut)),
                      [&](tagwaittouchpicguide& r) { return r.checkisright(nImageSetID, nIconID); }, pszFunction,
                      pszParam);
    }
}

void g_waittouchfunctionguide(int nFirst, int nSecond, int nTimeOut, const char* pszFunction, const char* pszParam)
{
    if (MayWait(true)) {
        // This record answers 0 to the guided touch that its base class handles, and has its own
        // onfunctionguildtouch instead.
        AddWhenOpened(std::make_unique<tagwaittouchfunctionguide>(CallbackDeadline(nTimeOut)),
                      [&](tagwaittouchfunctionguide& r) { return r.checkisright(nFirst, nSecond); }, pszFunction,
                      pszParam);
    }
}

void g_waittouchgodgirlguide(const char* pszText, int nTimeOut, const char* pszFunction, const char* pszParam)
{
    if (MayWait(true)) {
        AddWhenOpened(std::make_unique<tagwaittouchgodguide>(CallbackDeadline(nTimeOut)),
                      [&](tagwaittouchgodguide& r) { return r.checkisright(pszText); }, pszFunction, pszParam);
    }
}

void g_talkbox(const char* pszJson, const char* pszFunction, const char* pszParam)
{
    if (MayWait(true)) {
        // tagtalkbox has no deadline, hence no time-out argument. Text that is not JSON makes
        // checkisright answer 0, so the callback is not registered.
        AddWhenOpened(std::make_unique<tagtalkbox>(), [&](tagtalkbox& r) { return r.checkisright(pszJson); },
                      pszFunction, pszParam);
    }
}

void g_waitplayerormonstertalkend(int nTalkerID, int nTalkID, int nThird, const char* pszFunction,
                                  const char* pszParam, int nTimeOut)
{
    if (MayWait(true)) {
        // In the three talk-end waits the time-out comes last, after the callback texts, unlike in
        // the guides. Their records share one completion rule and differ in how checkisright is
        // told the talker and the text: here both are ids.
        AddWhenOpened(std::make_unique<tagwaitplayerormonstertalkend>(CallbackDeadline(nTimeOut)),
                      [&](tagwaitplayerormonstertalkend& r) { return r.checkisright(nTalkerID, nTalkID, nThird); },
                      pszFunction, pszParam);
    }
}

void g_waitplayerormonstertalkendEx(int nTalkerID, const char* pszText, int nThird, const char* pszFunction,
                                    const char* pszParam, int nTimeOut)
{
    if (MayWait(true)) {
        // The talker is still an id, but the text is given directly.
        AddWhenOpened(std::make_unique<tagwaitplayerormonstertalkendex>(CallbackDeadline(nTimeOut)),
                      [&](tagwaitplayerormonstertalkendex& r) { return r.checkisright(nTalkerID, pszText, nThird); },
                      pszFunction, pszParam);
    }
}

void g_waitplayerormonstertalkendEx2(const char* pszTalker, const char* pszText, int nThird, const char* pszFunction,
                                     const char* pszParam, int nTimeOut)
{
    if (MayWait(true)) {
        // Both talker and text are strings here.
        AddWhenOpened(std::make_unique<tagwaitplayerormonstertalkendex2>(CallbackDeadline(nTimeOut)),
                      [&](tagwaitplayerormonstertalkendex2& r) { return r.checkisright(pszTalker, pszText, nThird); },
                      pszFunction, pszParam);
    }
}

void g_ontouchfreeusebtn(int nMonsterID, const char* pszFunction, const char* pszParam)
{
    if (MayWait(true)) {
        // The id goes in twice: the constructor gets it for the record, and checkisright gets it
        // to decide whether the wait may start.
        AddWhenOpened(std::make_unique<tagOnTouchFreeUseBtn>(nMonsterID),
                      [&](tagOnTouchFreeUseBtn& r) { return r.checkisright(nMonsterID); }, pszFunction, pszParam);
    }
}

void g_waitskillfinish(int nObjectID, int nObjectType, const char* pszFunction, const char* pszParam,
                       bool bNeedConnect)
{
    if (MayWait(bNeedConnect)) {
        // checkisright takes no arguments, as the object id and type are already in the record;
        // swapping these two ints would go unnoticed by the compiler. There is no time-out.
        AddWhenOpened(std::make_unique<tagwaitskillfinish>(nObjectID, nObjectType),
                      [](tagwaitskillfinish& r) { return r.checkisright(); }, pszFunction, pszParam);
    }
}

void g_slowanimuntilskillend(const char* pszFunction, const char* pszParam)
{
    if (MayWait(true)) {
        // No step to open and no deadline: the record waits on its own m_bDone flag and has no
        // time limit to fall back on.
        Add(std::make_unique<tagslowanimuntilskillend>(), pszFunction, pszParam);
    }
}

void g_waittalkfinish(const char* pszFunction, const char* pszParam, bool bNeedConnect)
{
    if (MayWait(bNeedConnect)) {
        // The record adds no fields to its base, so it carries neither a deadline nor a talk id.
        Add(std::make_unique<tagwaittalkfinish>(), pszFunction, pszParam);
    }
}

void g_waitmsgboxtouchback(const char* pszText, int nTimeOut, const char* pszYes, const char* pszYesParam,
                           const char* pszNo, const char* pszNoParam)
{
    if (!MayWait(true)) {
        return;
    }
    auto record = std::make_unique<tagwaitmsgboxback>(nTimeOut);
    // Both function and argument pairs go to checkisright, and setcallbackfunction is not called
    // here, since the choice is still open. On a 0 answer the unique_ptr deletes the record when
    // the function ends.
    if (record->checkisright(pszText, pszYes, pszYesParam, pszNo, pszNoParam)) {
        // The callback texts are filled by the button pressed.
        LuaCallbackManage::GetInstance()->addtocallbacklist(record.release());
    }
}
