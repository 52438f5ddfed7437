#pragma once
// The role model as the role sheet and the other-player sheet show it.

#include "vxMath/vxMath.h"

class CPlayer;
namespace vx::model {
struct tagAnimInfo;
}

namespace rolemodel {

// The player's model playing anim, turned fAngle degrees about its upright
// axis, under an orthographic camera filling rc (clip layer nClip), drawn over
// whatever depth the scene left; nothing for a null player or an empty rc.
void Draw(CPlayer* pPlayer, const RECTF& rc, int nClip, vx::model::tagAnimInfo& anim, float fAngle);

}  // namespace rolemodel
