#pragma once
// The non-blocking waiting globals of the scripts (g_wait and kin): each opens
// what its step shows, then leaves a wait record whose common-page function
// runs when the wait completes. Nothing is created while the game waits to
// enter a scene, nor, where the wait needs it, while the connection is down;
// a step that cannot open drops its record silently. Callback names and
// arguments are copied as plain text (259 and 1,023 characters at most).

void g_wait(int nTimeOut, const char* pszFunction, const char* pszParam, bool bNeedConnect);
void g_settimeout(int nTimeOut, const char* pszFunction, const char* pszParam);
void g_waittouch(int nTimeOut, const char* pszFunction, const char* pszParam);
void g_waittouchguide(const char* pszPage, int nControlID, int nTextID, int nTimeOut, bool bForced, bool bPanel,
                      const char* pszFunction, const char* pszParam);
void g_waittouchactivitypageguide(int nActivityID, int nTextID, int nTimeOut, bool bForced, bool bPanel,
                                  const char* pszFunction, const char* pszParam);
void g_waittouchhuodongguide(int nKey, int nTextID, int nTimeOut, bool bForced, bool bPanel, const char* pszFunction,
                             const char* pszParam);
void g_waittouchrectguide(float fLeft, float fTop, float fRight, float fBottom, int nTextID, int nTimeOut,
                          bool bForced, bool bPanel, const char* pszFunction, const char* pszParam);
void g_waittouchpicguide(int nImageSetID, int nIconID, int nTimeOut, const char* pszFunction, const char* pszParam);
void g_waittouchfunctionguide(int nFirst, int nSecond, int nTimeOut, const char* pszFunction, const char* pszParam);
void g_waittouchgodgirlguide(const char* pszText, int nTimeOut, const char* pszFunction, const char* pszParam);
void g_talkbox(const char* pszJson, const char* pszFunction, const char* pszParam);
void g_waitplayerormonstertalkend(int nTalkerID, int nTalkID, int nThird, const char* pszFunction,
                                  const char* pszParam, int nTimeOut);
void g_waitplayerormonstertalkendEx(int nTalkerID, const char* pszText, int nThird, const char* pszFunction,
                                    const char* pszParam, int nTimeOut);
void g_waitplayerormonstertalkendEx2(const char* pszTalker, const char* pszText, int nThird, const char* pszFunction,
                                     const char* pszParam, int nTimeOut);
void g_ontouchfreeusebtn(int nMonsterID, const char* pszFunction, const char* pszParam);
void g_waitskillfinish(int nObjectID, int nObjectType, const char* pszFunction, const char* pszParam,
                       bool bNeedConnect);
void g_slowanimuntilskillend(const char* pszFunction, const char* pszParam);
void g_waittalkfinish(const char* pszFunction, const char* pszParam, bool bNeedConnect);
void g_waitmsgboxtouchback(const char* pszText, int nTimeOut, const char* pszYes, const char* pszYesParam,
                           const char* pszNo, const char* pszNoParam);
