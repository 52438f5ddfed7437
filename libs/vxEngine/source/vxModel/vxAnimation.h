#pragma once
// The record of one animation file of a model (one per distinct animation
// file index). Its file holds the keys of that animation for every joint and
// is read at most once: a failed read is never retried.

#include <cstdint>

namespace vx {
namespace model {

class Model;

class CJointAnim {
public:
    enum { STATE_NOT_TRIED = 0, STATE_LOADED = 1, STATE_FAILED = 255 };

    CJointAnim(int16_t index, Model* model) : m_nIndex(index), m_nState(STATE_NOT_TRIED), m_pModel(model) {}

    // Reads "<model path>.<name of entry index of the first joint>.anim" into
    // every joint's entry at the index. 1 when every joint was read; 0 when the
    // model has no joints or no such entry, the file is missing, its joint
    // count differs, a joint lacks the entry, or the file is damaged (console
    // line). Joints handled before a failure keep the keys they got. The
    // caller (Model::CreateAnimFromBIN) sets the state.
    int CreateAnimFromBIN();

    int16_t m_nIndex;
    uint8_t m_nState;
    Model* m_pModel;
};

}  // namespace model
}  // namespace vx
