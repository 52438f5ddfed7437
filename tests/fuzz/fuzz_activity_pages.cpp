// The pages that show what the server keeps of the role's sign-in, VIP level,
// month card and first charge: the sign-in calendar, the VIP page, the
// month-card reward, the VIP notice and the first-charge page, opened and
// drawn after the server's commands. Input: six little-endian ints of the
// month card's reward and two of the VIP notice (as a server script hands
// them to OpenGetMonthCardReward and OpenVipNotifyPage), then a series of
// commands as page_messages reads them (role data, variables, updates).

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzTown.h"
#include "game/GameManager.h"
#include "interface/activities/FirstFlushPage.h"
#include "interface/activities/MonthCardPage.h"
#include "interface/activities/SignInRewardPage.h"
#include "interface/activities/VIPPage.h"
#include "interface/activities/VipNotifyPage.h"
#include "interface/framework/Interface.h"
#include "net/ClientConnect.h"

namespace {

const size_t kInts = 8;

int IntAt(const uint8_t* data, size_t i)
{
    uint32_t v = 0;
    std::memcpy(&v, data + 4 * i, 4);
    return static_cast<int>(v);
}

// Opens, draws one frame (it reads what the opening kept) and closes.
template <typename Page, typename OpenFn>
void Show(Page* pPage, OpenFn open)
{
    if (!pPage || !GameManager::GetInstance()->GetMainPlayer()) {
        return;
    }
    open(pPage);
    pPage->Render();
    pPage->Close();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::OpenTown();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GameManager* pManager = GameManager::GetInstance();
    CInterface* pTable = fuzz::TownTable();
    if (!pTable || size < 4 * kInts) {
        return 0;
    }
    fuzz::ParseCommands(data + 4 * kInts, size - 4 * kInts);
    Show(pTable->GetSignInRewardPage(), [](CSignInRewardPage* p) { p->Open(); });
    Show(pTable->GetVipPage(), [](CVIPPage* p) { p->Open(nullptr); });
    Show(pTable->GetMonthCardPage(), [data](CMonthCardPage* p) {
        p->SetData(IntAt(data, 0), IntAt(data, 1), IntAt(data, 2), IntAt(data, 3), IntAt(data, 4), IntAt(data, 5));
        p->Open();
    });
    Show(pTable->GetVipNotifyPage(), [data](CVipNotifyPage* p) {
        p->SetData(IntAt(data, 6), IntAt(data, 7));
        p->Open();
    });
    Show(pTable->GetFirstFlushPage(), [](CFirstFlushPage* p) { p->Open(); });
    pTable->HideAll();
    pManager->m_listPopDialog.clear();
    vx::net::g_curSendSize = 0;
    fuzz::EndFrame();
    return 0;
}
