#pragma once
// Page of page-table slot 171 (layout "sidouroom.xml").

#include <vector>

#include "vxUI/vxDialog.h"

class CSiDouRoomPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // One five-against-one room; rooms are numbered from 1 as they come.
    struct ROOM {
        int nNumber = 0;
        int nValue[4] = {0, 0, 0, 0};
    };
    void InitData(int a, int b, int c, int d)
    {
        ROOM room;
        room.nNumber = static_cast<int>(m_vecRoom.size()) + 1;
        room.nValue[0] = a;
        room.nValue[1] = b;
        room.nValue[2] = c;
        room.nValue[3] = d;
        m_vecRoom.push_back(room);
    }
    std::vector<ROOM> m_vecRoom;

    // Opened from the activity browser (true) or elsewhere.
    void Open(bool bFromBrowser)
    {
        m_bFromBrowser = bFromBrowser;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    bool m_bFromBrowser = false;
};
