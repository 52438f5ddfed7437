// Skill stage reader over arbitrary XML bytes.
#include <cstddef>
#include <cstdint>

#include "data/SkillSet.h"

// Feeds the input to the shared skill set, then looks up entry 1.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CSkillSet* set = CSkillSet::GetInstance();
    set->LoadFromMemory(reinterpret_cast<const char*>(data), size);
    if (const tagSkillStagesInfo* info = set->GetSkillStagesInfo(1)) {
        // Copying reads the entry's members, not just the returned pointer.
        tagSkillStagesInfo copy = *info;
        (void)copy;
    }
    return 0;
}
