// The activity browser's scene membership.

#include "interface/arena/ExerciseBrowsePage.h"

#include <string>
#include <vector>

#include "data/zConfigDB.h"
#include "vxMath/vxMath.h"
#include "vxResource/vxResource.h"

int CExerciseBrowsePage::IsMeInActivityScene(int nActivityID, int nSceneID)
{
    if (m_mapActivityScene.empty()) {
        // The activity-info table as loaded now (a reloaded table included).
        if (const zConfigTable* pTable = zConfigDB::GetInstance()->gettable("activityinfo")) {
            for (const auto& row : pTable->rows()) {
                const int nID = vx::math::str2int32(row.first.c_str());
                const char* pszScenes = pTable->cell(row.first.c_str(), "sceneid");
                if (nID <= 0 || !*pszScenes) {
                    continue;
                }
                std::set<int> scenes;
                for (const std::string& piece : vx::resource::split(pszScenes, ":")) {
                    scenes.insert(vx::math::str2int32(piece.c_str()));
                }
                if (!scenes.empty()) {
                    m_mapActivityScene[nID] = std::move(scenes);
                }
            }
        }
    }
    auto it = m_mapActivityScene.find(nActivityID);
    return it != m_mapActivityScene.end() && it->second.count(nSceneID) ? 1 : 0;
}
