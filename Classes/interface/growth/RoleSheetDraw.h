#pragma once
// Steps the role sheet and the other-player sheet share: the role model view,
// an equipped item's slot and the role variables behind the attribute rows.

#include <string>

#include "vxMath/vxMath.h"

class CGoods;
class CPlayer;
namespace vx::model {
struct tagAnimInfo;
}
namespace vx::ui {
class TypeFont;
}

namespace rolesheet {

// The player's model playing anim, turned fAngle degrees about its upright
// axis, under an orthographic camera filling rc (clip layer nClip), drawn over
// whatever depth the scene left; nothing for a null player or an empty rc.
void Model(CPlayer* pPlayer, const RECTF& rc, int nClip, vx::model::tagAnimInfo& anim, float fAngle);

// An equipped item in its slot: quality ring, icon inset by 8 and, above
// level 0, its "+level" centred at the top.
void WornItem(vx::ui::TypeFont* pFont, const CGoods* pItem, const RECTF& rcSlot);

// The role variable holding the value of an attribute identifier (such as
// "ERP_BASEHP"); null for an identifier without one.
const char* AttributeVariable(const std::string& strIdentific);

}  // namespace rolesheet
