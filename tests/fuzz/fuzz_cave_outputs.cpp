// The caves' "Output" cells (goods#count pieces joined by "@") as the spider
// caves and limit-kill tables hold them: the input is split as a cell, and
// the spider caves page, opened on the sample table, draws the result as the
// selected cave's outputs.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzTown.h"
#include "interface/dungeons/LimitKill.h"
#include "interface/dungeons/SpiderCavesPage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::OpenTown();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzz::Text(data, size);
    std::vector<CLimitKill::OUTPUTGOODS> out = CLimitKill::ParseOutput(text.c_str());
    CInterface* pTable = GameManager::GetInstance()->GetInterface();
    CSpiderCavesPage* pCaves = pTable ? pTable->GetSpiderCavesPage() : nullptr;
    if (!pCaves) {
        return 0;
    }
    if (!pCaves->IsVisible()) {
        pCaves->Open();
    }
    if (pCaves->m_nSelected < pCaves->m_vCaves.size()) {
        pCaves->m_vCaves[pCaves->m_nSelected].vOutput = std::move(out);
        pCaves->Render();
        fuzz::EndFrame();
    }
    return 0;
}
