#pragma once
// Included by the bindings of the scene class: the members scripts call with
// other kinds than the scene's own operations take.

#include "scene/Scene.h"

// Scripts give the stage level as a number.
inline bool CScene_isEnterNextStage(CScene* self, int nLevel, int nStage)
{
    return self->isEnterNextStage(static_cast<ESCENELEVEL>(nLevel), nStage) != 0;
}
