#pragma once
// Page of page-table slot 128 (layout "shopconvertpage.xml").

#include <jansson.h>

#include "vxUI/vxDialog.h"

class CShopConvertPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // The server's offers: 1 for an object, whose "goods" entries are counted
    // (the object is neither kept nor freed).
    int InitData(json_t* pRoot)
    {
        if (!json_is_object(pRoot)) {
            return 0;
        }
        m_nGoods = static_cast<int>(json_array_size(json_object_get(pRoot, "goods")));
        return 1;
    }
    int m_nGoods = 0;
};
