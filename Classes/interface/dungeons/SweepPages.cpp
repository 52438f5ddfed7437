// The chapter-award page's link back to the chapter map.

#include "game/GameServices.h"
#include "interface/dungeons/CustomsSelectPage.h"
#include "interface/dungeons/MapAwardPage.h"
#include "interface/dungeons/NewSceneSelectPage.h"
#include "interface/framework/Interface.h"

namespace {

using pages::Pages;

}  // namespace

void CMapAwardPage::Close()
{
    ShowWindow(false);
    CCustomsSelectPage* pMap = Pages() ? Pages()->GetCustomsSelectPage() : nullptr;
    if (pMap && pMap->IsVisible()) {
        pMap->BeginPopup();
    }
}
