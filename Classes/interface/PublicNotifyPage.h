#pragma once
// The announcement strip (page-table slot 62).

#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CPublicNotifyPage : public vx::ui::Dialog {
public:
    struct PublicNotify {
        std::string strText;
        int nValue = 0;
    };

    // Appends the announcement and shows the strip.
    void AddNotify(const PublicNotify& notify);
    // The announcement marquee, drawn by the frame every frame.
    void RenderNotify() {}

    std::vector<PublicNotify> m_listNotify;
};

// Adds the text as one announcement line.
void AddPublicNotify(const char* pszText);
