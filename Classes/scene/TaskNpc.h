#pragma once
// NPC names of the task and auto-walk rules. Table cells hold GBK bytes, so
// the special names are GBK byte strings compared byte by byte.

// "导师" (mentor): a cell holding it names the mentor of the role's occupation.
extern const char kTaskMentorMark[];
// "商人" (merchant).
extern const char kTaskMerchantMark[];
// "副本传送" (dungeon teleport).
extern const char kTaskTeleportMark[];
// "N_寄售商人鲍尔": the merchant looked for when no NPC of the scene is one.
extern const char kTaskDefaultMerchant[];

// The mentor's name key for occupations 1-6; null for any other occupation.
const char* GetOccupationMentor(int nOccupation);
// The name with the mentor of the occupation in place of a name holding the
// mentor mark (occupations 1-6); otherwise the name itself.
const char* ResolveMentorName(const char* pszName, int nOccupation);
// 1 when the NPC is the task's NPC cell for the occupation.
int IsSameTaskNpc(const char* pszNpc, const char* pszTaskNpc, int nOccupation);

class CMonster;
// The NPC's name key (monster table "ORGName"); "" for null.
const char* GetNpcNameKey(CMonster* pNpc);
