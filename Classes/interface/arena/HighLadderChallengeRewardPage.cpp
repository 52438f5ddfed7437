// The ladder result page's reward goods, read from the server's text.

#include "interface/arena/HighLadderChallengeRewardPage.h"

#include <cstdlib>
#include <cstring>

void CHighLadderChallengeRewardPage::AddRewardGoods(const char* pszText)
{
    // Goods joined by "@", each "name:count".
    const char* p = pszText ? pszText : "";
    while (*p) {
        const char* pEnd = std::strchr(p, '@');
        const std::string strItem(p, pEnd ? static_cast<size_t>(pEnd - p) : std::strlen(p));
        const size_t nColon = strItem.find(':');
        if (!strItem.empty()) {
            const std::string strName = strItem.substr(0, nColon);
            const int nCount = nColon == std::string::npos ? 0 : std::atoi(strItem.c_str() + nColon + 1);
            m_vecReward.push_back(tagRewardGoods{strName, nCount});
        }
        if (!pEnd) {
            break;
        }
        p = pEnd + 1;
    }
}
