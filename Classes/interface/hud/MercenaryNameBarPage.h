#pragma once
// Page of page-table slot 63 (layout "mercenarynamebarpage.xml").

#include <cstdint>

#include "vxUI/vxDialog.h"

class CMercenaryNameBarPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Clears the bars and empties both records.
    void Reset()
    {
        m_mercenary[0] = tagMercenary();
        m_mercenary[1] = tagMercenary();
    }

    // Mercenary records
    // With a current scene the first record takes the hired mercenary and the
    // page is hidden; the last five arguments are not read.
    void SetMercenaryId(uint32_t dwID, uint32_t dwOcc, bool, bool, bool, uint32_t, uint32_t);
    // 1 when the id is not 0 and is the first or the second record's id.
    int GetIsMyMercenary(uint32_t dwID) const;

private:
    struct tagMercenary {
        uint32_t dwID = 0;
        uint32_t dwOcc = 0;
        uint32_t dwBlinkEnd = 0;
        uint32_t dwReliveTime = 0;
        uint32_t dwBlinkStart = 0;
    };
    tagMercenary m_mercenary[2];

public:
    // ---- Script calls (openers, queries, setters, touches) ----
    uint32_t GetMercenaryID(int nIndex) const { return nIndex >= 0 && nIndex < 2 ? m_mercenary[nIndex].dwID : 0; }
};
