// The common result page's mining result: time line and reward records.

#include "interface/results/ComResultPage.h"

#include "net/MsgReader.h"
#include "utility/FormatCut.h"
#include "vxConsole.h"
#include "vxLanguage/vxLanguage.h"

bool CComResultPage::SetResult(const void* pCmd, int nLen)
{
    constexpr size_t kRecords = 22;
    constexpr size_t kRecordSize = 8;
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwSeconds = reader.U32(14);
    const uint32_t dwCount = reader.U32(18);
    if (!reader.RecordsFit(kRecords, dwCount, kRecordSize)) {
        vx::console::OutputEx(12, "CComResultPage::SetResult: %u rewards do not fit %d bytes\n", dwCount, nLen);
        return false;
    }
    m_vReward.clear();
    for (uint32_t i = 0; i < dwCount; ++i) {
        const size_t nAt = kRecords + static_cast<size_t>(i) * kRecordSize;
        const REWARD r{reader.U32(nAt), reader.U32(nAt + 4)};
        if (r.dwKind != 0) {
            m_vReward.push_back(r);
        }
    }
    char szTime[256];
    FormatCut(szTime, sizeof(szTime), vx::language::GetStringByID(120366), dwSeconds / 3600, dwSeconds / 60 % 60,
              dwSeconds % 60);
    m_strTime = szTime;
    return true;
}
