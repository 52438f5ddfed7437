#pragma once
// Page of page-table slot 5 (layout "quickchangeequip.xml"): offers a newly
// gained equipment that is better than the one worn at its position, one at a
// time from a queue. OK wears it (through the goods popup's wear action); the
// detail area opens its description. Not modal.

#include <list>
#include <string>

#include "vxUI/vxDialog.h"

namespace vx::ui {
class TypeFont;
}

class CQuickChangeEquip : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override;
    // When hidden: the first queued item still in the bag becomes the current
    // one and the page shows itself; items no longer in the bag are dropped.
    void Open() override;
    void Close() override;
    void Render() override;
    void HandleInput() override;

    // Offers a goods; 1 when it was queued. With the flag, roles above the
    // level cap of text 185028 get no offers. A refused goods leaves the queue
    // as it was.
    int AddGoods(const char* pszUUID, bool bFlag);

    // Front first; the current id is the front while one is shown.
    std::list<std::string> m_listUUID;
    std::string m_strCurUUID;

    // ---- Script calls (openers, queries, setters, touches) ----
    // Wears the current offer and moves on to the next.
    void TouchOkBt();

private:
    // Drops front ids no longer in the bag; the front becomes current (or the
    // page hides when none is left).
    void NextInBag();

    vx::ui::TypeFont* m_pFont = nullptr;
};
