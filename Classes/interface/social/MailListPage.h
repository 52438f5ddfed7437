#pragma once
// Page of page-table slot 101 (layout "maillistpage.xml").

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CMailListPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // One row of the mail list: dates written "year-month-day".
    struct MAILINFO {
        int32_t nMailID = 0;
        uint32_t dwRead = 0;
        uint32_t dwValue = 0;
        std::string strSendDate;
        std::string strSecondDate;
        std::string strTitle;
    };
    // One attachment of an opened mail.
    struct MailGoodsInfo {
        std::string strOrigName;
        int nCount = 0;
    };
    // Adds the row, or replaces the row of the same mail.
    void SetMainInfo(const MAILINFO& info)
    {
        for (MAILINFO& row : m_vMailInfo) {
            if (row.nMailID == info.nMailID) {
                row = info;
                return;
            }
        }
        m_vMailInfo.push_back(info);
    }
    // Back to the list's first page.
    void RelatedOperate() { m_nCurPage = 0; }
    void GetMailContent(int nMailID, int nAttach, int nSecond, const char* pszText,
                        const std::vector<MailGoodsInfo>& vGoods)
    {
        m_nContentMailID = nMailID;
        m_nContentAttach = nAttach;
        m_nContentSecond = nSecond;
        m_strContent = pszText ? pszText : "";
        m_vContentGoods = vGoods;
    }
    // Removes the mail's row; -1 removes every row.
    void DeleteMail(int nMailID)
    {
        for (auto it = m_vMailInfo.begin(); it != m_vMailInfo.end();) {
            it = nMailID == -1 || it->nMailID == nMailID ? m_vMailInfo.erase(it) : it + 1;
        }
    }
    std::vector<MAILINFO> m_vMailInfo;
    int m_nCurPage = 0;
    int m_nContentMailID = 0;
    int m_nContentAttach = 0;
    int m_nContentSecond = 0;
    std::string m_strContent;
    std::vector<MailGoodsInfo> m_vContentGoods;
};
