#pragma once
// The sample models of assets/model (listed in assets/model/modellist.xml):
// model 0, the fallback cube without joints, and animated figures (two
// generic ones, the sample role and the two sample monsters), each
// with a stand ("s000") and a run ("r000") animation, a colour effect, a
// joint particle emitter and a ribbon trail; the player figures (models 1
// and 11) have shoulder and clothes groups and three hands. Weapons carry gem glows; a
// mining pick and two wings. Their textures go to texture/model/.

#include <string>
#include <vector>

namespace modelgen {

// Files written below the assets root, relative to it.
std::vector<std::string> SampleModelFiles();

// Writes every sample file below root (each atomically); false when any
// write failed.
bool WriteSampleModels(const std::string& root);

}  // namespace modelgen
