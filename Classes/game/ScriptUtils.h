#pragma once
// Text, time and number helpers shared by the page scripts and several pages:
// time texts, colour-markup lines, the guide-task lookup and the scrolling
// notice strip. The GameManager members of the same family (Time2StandardTime,
// TurnSecondToTimeIcon, IsNeedDrawGoodsQuality, RenderRecommendedPower) live
// with the manager.

#include <string>
#include <vector>

#include "vxMath/vxMath.h"

// "HH:MM:SS" with hours, "MM:SS" without (the hours dropped).
void SetTimetoStr(unsigned int dwSeconds, std::string& out, bool bWithHours);
// The non-empty pieces between separators; an empty separator gives the text as one piece.
std::vector<std::string> split_only(std::string strText, std::string strSep);
// Colour tags become colour codes, closing tags the default code; one entry
// per "<BR>" line, each led by the default code and cut to 2,047 bytes.
void StrChangeToStr(const std::string& strText, std::vector<std::string>& out, const char* pszColor);
// The first task row from 1001 to 6019 whose "ACCEPTSUCCESSGUIDE" equals the name; -1 when none.
int GetTaskIDByVal(const char* pszGuide);
class zConfigTable;
// The same search over a task table (null reads as a table without rows).
int FindTaskIDByGuide(const zConfigTable* pTable, const char* pszGuide);
void TNotify3(const char* pszText, const char* pszPrefix);
// One frame of the shared scrolling notice strip; showing turns false after the last pass.
void PlayPublicNotice(RECTF rc, const char* pszText, int nPasses, bool& bShowing);
// The strip's scroll position and pass counter (shared by every caller).
struct PublicNoticeState {
    int nPos;
    int nPass;
    bool bStarted;
};
PublicNoticeState& GetPublicNoticeState();
