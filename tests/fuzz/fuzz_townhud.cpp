// The town HUD's readers of outside data. Byte 0 picks the reader, the rest is
// its input: 0 the route file (XML) with a few searches over what it gave; 1 a
// line-list reply (1/249, the input following the sequence number); 2 the
// three notices of the info bar (team invitation, friend request, ladder).

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "interface/hud/MiniMapPage.h"
#include "interface/hud/SimpleInfoPage.h"
#include "net/ClientConnect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
    case 0: {
        static CMiniMapPage s_page;
        s_page.LoadWordTrainRoadText(input.c_str());
        std::map<int, CMiniMapPage::tagSCENETRAININFO> result;
        const int top = s_page.GetHighestSceneID();
        for (int from : {-1, 0, 1, top, top + 1}) {
            for (int to : {1, top / 2, top}) {
                s_page.GetSceneToScenePath(from, to, result);
            }
        }
        break;
    }
    case 1: {
        static GameManager* s_pManager = GameManager::GetInstance();
        std::vector<uint8_t> cmd(6, 0);
        cmd[0] = 1;
        cmd[1] = 249;
        cmd.insert(cmd.end(), data + 1, data + size);
        s_pManager->HandleToObtainLine(reinterpret_cast<Cmd::t_NullCmd*>(cmd.data()), static_cast<int>(cmd.size()));
        vx::net::g_curSendSize = 0;
        break;
    }
    default: {
        static CSimpleInfoPage s_bar;
        std::vector<char> bytes(input.begin(), input.end());
        bytes.push_back('\0');
        char* p = bytes.data();
        const int n = static_cast<int>(input.size());
        s_bar.yaoqingtishi(p, n, 1);
        s_bar.addfriendtishi(p, n, 2);
        s_bar.addladderfightfailtishi(p, n, 0);
        if (s_bar.m_vInvite.size() > 64) s_bar.m_vInvite.clear();
        if (s_bar.m_vFriend.size() > 64) s_bar.m_vFriend.clear();
        break;
    }
    }
    return 0;
}
