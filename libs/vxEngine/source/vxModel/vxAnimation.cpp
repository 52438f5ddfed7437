/*
 * Loads the keys of one animation from its side file into the matching entry of every joint of a
 * model. CreateAnimFromBIN finds the file through the first joint's entry, opens it and lends the
 * buffer to a ModelReader; ReadAnimFile then walks the joints in model order and gives each its
 * key array. Joints and their animation entries must exist first, since entries are looked up here
 * and not created.
 */
#include "vxModel/vxAnimation.h"

#include <string>

#include "vxConsole.h"
#include "vxModel/vxJoint.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelReader.h"
#include "vxResource/vxResource.h"

namespace vx {
namespace model {

namespace {

// Reads the per-joint sections of an animation file into entry `index` of
// every joint. 0 on a missing entry or damaged data.
int ReadAnimFile(ModelReader& cursor, Model& model, size_t index) {
    const size_t jointCount = model.m_vecJoints.size();
    int16_t count = cursor.ReadS16();
    if (cursor.Failed() || count < 0 || static_cast<size_t>(count) != jointCount) return 0;

    for (size_t j = 0; j < jointCount; ++j) {
        AnimJoint::tagAnimation* entry = model.m_vecJoints[j]->GetAnimation(index);
        if (!entry) return 0;
        const char* name = cursor.ReadShortString();
        int16_t value = cursor.ReadS16();
        int16_t keyCount = cursor.ReadS16();
        if (cursor.Failed()) return 0;
        entry->m_strName = name;
        entry->m_nValue = value;
        // A joint without keys has no key bytes, so the next joint's name follows at once and the
        // entry keeps the array it had.
        if (keyCount < 1) continue;
        if (!cursor.CheckCount(static_cast<uint64_t>(keyCount), sizeof(tagJointKey))) return 0;
        if (entry->m_pKeys) vx::console::OutputEx(12, "Joint Anim Already Load\n");
        tagJointKey* keys = new tagJointKey[keyCount];
        for (int16_t k = 0; k < keyCount; ++k) {
            keys[k].time = cursor.ReadS16();
            for (uint16_t& v : keys[k].pos) v = cursor.ReadU16();
            for (uint16_t& v : keys[k].rot) v = cursor.ReadU16();
            for (uint16_t& v : keys[k].scale) v = cursor.ReadU16();
        }
        // The joint owns the array from here on, even if the data ended among the keys; the next
        // joint or, after the last one, the caller sees that failure.
        model.m_vecJoints[j]->SetAnimationKeys(index, keys, keyCount);
    }
    return 1;
}

}  // namespace

int CJointAnim::CreateAnimFromBIN() {
    if (!m_pModel || m_pModel->m_vecJoints.empty() || m_nIndex < 0) return 0;
    const size_t index = static_cast<size_t>(m_nIndex);
    const AnimJoint::tagAnimation* first = m_pModel->m_vecJoints[0]->GetAnimation(index);
    if (!first) return 0;

    std::string path = m_pModel->m_strFilePath + "." + first->m_strName + ".anim";
    unsigned long size = 0;
    unsigned char* data = vx::resource::OpenFile(path.c_str(), &size);
    if (!data || size == 0) {
        vx::resource::CloseFile(data);
        return 0;
    }
    ModelReader cursor(data, size);
    int result = ReadAnimFile(cursor, *m_pModel, index);
    // ReadAnimFile can return 1 when the last joint's keys were cut short, so the reader's failure
    // overrides its result.
    if (cursor.Failed()) {
        vx::console::OutputEx(12, "Anim[%s] damaged at %zu: %s\n", path.c_str(), cursor.FailOffset(),
                              cursor.FailReason());
        result = 0;
    }
    vx::resource::CloseFile(data);
    return result;
}

}  // namespace model
}  // namespace vx
