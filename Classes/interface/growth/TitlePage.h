#pragma once
// Page of page-table slot 90 (layout "titlepage.xml"); owns the title catalogue.

#include <map>
#include <string>

#include "vxUI/vxDialog.h"

class CTitlePage : public vx::ui::Dialog {
public:
    struct tagTitleInfo {
        std::string strName;  // language text of "shownameid"
        std::string strKey;   // "origtitle"
        int nImageSetID = -1;
        int nIconID = -1;
    };

    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Reads the catalogue from the title table before showing the page.
    void Open() override;
    // The catalogue's record of the title key; null for an empty or unknown key
    // (and for every key before the page has been opened once).
    const tagTitleInfo* GetTitleInfoByTitleOriname(const char* pszKey) const;
    void ReadTitleCsvData();
    // A title message changed the role's titles: the page re-reads them.
    void FreshTitleFromMsg() { ++m_nFreshFromMsg; }
    int m_nFreshFromMsg = 0;

    std::map<std::string, tagTitleInfo> m_mapTitleInfo;
};
