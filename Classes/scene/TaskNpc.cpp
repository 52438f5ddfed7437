/*
 * Matches scene NPCs with task cells by name bytes. A cell with the mentor mark stands for a
 * different NPC per occupation, so IsSameTaskNpc compares directly first and then with the name
 * ResolveMentorName gives.
 */
#include "scene/TaskNpc.h"

#include <cstring>

const char kTaskMentorMark[] = "\xb5\xbc\xca\xa6";                    // 导师
const char kTaskMerchantMark[] = "\xc9\xcc\xc8\xcb";                  // 商人
const char kTaskTeleportMark[] = "\xb8\xb1\xb1\xbe\xb4\xab\xcb\xcd";  // 副本传送
const char kTaskDefaultMerchant[] = "N_\xbc\xc4\xca\xdb\xc9\xcc\xc8\xcb\xb1\xab\xb6\xfb";  // N_寄售商人鲍尔

const char* GetOccupationMentor(int nOccupation)
{
    static const char* const kMentors[] = {
        "N_\xd5\xbd\xca\xbf\xb5\xbc\xca\xa6",                  // N_战士导师
        "N_\xc2\xdc\xc0\xf2\xb5\xbc\xca\xa6",                  // N_萝莉导师
        "N_\xb5\xc2\xc2\xb3\xd2\xc1\xb5\xbc\xca\xa6",          // N_德鲁伊导师
        "N_\xbe\xab\xc1\xe9\xb5\xbc\xca\xa6",                  // N_精灵导师
        "N_\xce\xfc\xd1\xaa\xb9\xed\xb5\xbc\xca\xa6",          // N_吸血鬼导师
        "N_\xcd\xf6\xc1\xe9\xb7\xa8\xca\xa6\xb5\xbc\xca\xa6",  // N_亡灵法师导师
    };
    // Occupations count from 1, the array from 0: occupation 2 takes entry 1.
    return nOccupation >= 1 && nOccupation <= 6 ? kMentors[nOccupation - 1] : nullptr;
}

// The result is either a static string or pszName itself, so it must not be freed and may live
// only as long as the caller's text.
const char* ResolveMentorName(const char* pszName, int nOccupation)
{
    if (pszName && std::strstr(pszName, kTaskMentorMark)) {
        if (const char* pszMentor = GetOccupationMentor(nOccupation)) {
            return pszMentor;
        }
    }
    return pszName;
}

int IsSameTaskNpc(const char* pszNpc, const char* pszTaskNpc, int nOccupation)
{
    if (!pszNpc || !pszTaskNpc) {
        return 0;
    }
    if (std::strcmp(pszNpc, pszTaskNpc) == 0) {
        return 1;
    }
    return std::strcmp(pszNpc, ResolveMentorName(pszTaskNpc, nOccupation)) == 0 ? 1 : 0;
}
