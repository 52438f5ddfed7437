// datadump ASSETS TABLE ROW COLUMN   prints one cell of a table
// datadump ASSETS --tower FLOOR      prints a tower floor's stages and NPCs
// datadump ASSETS --skill ID         prints a skill's stage lists
// datadump ASSETS --road SCENE       prints a scene's road map
// Reads the data through the game's loaders; loading messages are dropped so
// that standard output holds only the answer.

#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/RoadMapManager.h"
#include "data/SkillSet.h"
#include "data/TowerConfig.h"
#include "Quietly.h"
#include "data/zConfigDB.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/LinuxPaths.h"

namespace {

// Returns 2 so that a caller can tell a wrong command line from a lookup that found nothing, which
// exits with 1. The text goes to stderr, leaving standard output empty.
int Usage()
{
    std::fprintf(stderr,
                 "usage: datadump ASSETS TABLE ROW COLUMN\n"
                 "       datadump ASSETS --tower FLOOR | --skill ID | --road SCENE\n");
    return 2;
}

// Kinds 1 to 4 index the name table directly, so 3 gives "DELAY_SHOW". The range test comes before
// the access, so 0, 5 or a negative kind from the data gives "?" instead of reading outside the
// array.
const char* ShowKindName(int kind)
{
    static const char* const kNames[] = {"?", "CREATE_SHOW", "PRE_SHOW", "DELAY_SHOW", "KILL_SHOW"};
    return kind >= 1 && kind <= 4 ? kNames[kind] : kNames[0];
}

// Like the other dump functions, it returns the exit code for main and needs the data loaded
// beforehand. A floor without an entry leaves standard output empty and gives 1.
int DumpTower(int floor)
{
    const tagTowerConfig::tagFloorInfo* info = GetFloorInfo(floor);
    if (!info) {
        std::fprintf(stderr, "floor %d is not configured\n", floor);
        return 1;
    }
    std::printf("floor %d: %zu stages, %zu npcs\n", floor, info->stages.size(), info->npcs.size());
    // Each entry pairs a stage's key with its record, and that key is the number printed.
    for (const auto& entry : info->stages) {
        const tagTowerConfig::tagMonsterStage& s = entry.second;
        std::printf("stage %d %s value %d formation %d\n", entry.first, ShowKindName(s.showtype), s.value,
                    s.zhengxing);
        for (const auto& m : s.monsters) {
            std::printf("  monster origid %u objid %d at (%g, %g)%s\n", m.origid, m.objid, m.x, m.y,
                        m.sloweffect ? " slow" : "");
        }
    }
    // NPCs belong to the floor and not to a stage, so they follow all the stages without an
    // indent.
    for (const auto& n : info->npcs) {
        std::printf("npc origid %u objid %d at (%g, %g)\n", n.origid, n.objid, n.x, n.y);
    }
    return 0;
}

// Each stage list is printed by its own loop, so the output is grouped by list and not merged into
// one timeline by start time. An empty list prints nothing.
int DumpSkill(int id)
{
    const tagSkillStagesInfo* s = CSkillSet::GetInstance()->GetSkillStagesInfo(id);
    if (!s) {
        std::fprintf(stderr, "skill %d has no stages\n", id);
        return 1;
    }
    std::printf("skill %d: time %d function %s xueli %d\n", id, s->skilltime, s->functionname.c_str(), s->isXueLi);
    for (const auto& a : s->actionstages) {
        std::printf("  action from %d %s x%d scale %g\n", a.from, a.actionname.c_str(), a.count, a.actionscale);
    }
    for (const auto& a : s->soundstages) {
        std::printf("  sound from %d %s\n", a.from, a.soundname.c_str());
    }
    for (const auto& a : s->shockcamerastages) {
        std::printf("  shock from %d strength %g for %d\n", a.from, a.strength, a.lasttime);
    }
    for (const auto& a : s->moveoffsetstages) {
        std::printf("  move type %d from %d vel (%g, %g)\n", a.type, a.from, a.velx, a.vely);
    }
    // These values are held once per skill, not per hurt stage, so the line appears even when the
    // list below it is empty. The summon line further down works the same way.
    std::printf("  hurt interval %d max %d dynamic %d\n", s->intervalTime, s->attackMaxTimes, s->isDynamicHurtStage);
    for (const auto& a : s->hurtstages) {
        std::printf("  hurt %d-%d\n", a.from, a.to);
    }
    for (const auto& a : s->fixeffectstages) {
        std::printf("  fix effect %d-%d model %d action %s x%d attach %d side %d\n", a.from, a.to, a.modelID,
                    a.action.c_str(), a.actionNum, a.attachpoint, a.side);
    }
    for (const auto& a : s->flyeffectstages) {
        std::printf("  fly effect %d-%d model %d action %s x%d\n", a.from, a.to, a.modelID, a.action.c_str(),
                    a.actionNum);
    }
    for (const auto& a : s->sceneeffectstages) {
        std::printf("  scene effect %d-%d model %d angleY %g\n", a.from, a.to, a.modelID, a.angleY);
    }
    std::printf("  summon max %d limit %d\n", s->maxNum, s->isLimitMaxNum);
    for (const auto& a : s->summonstages) {
        std::printf("  summon from %d monster %d x%d\n", a.from, a.monsId, a.monsNum);
    }
    for (const auto& a : s->events) {
        std::printf("  event from %d %s\n", a.from, a.funname.c_str());
    }
    for (const auto& a : s->luaupdates) {
        std::printf("  update %u-%u every %u %s\n", a.beginTime, a.endTime, a.interval, a.funcName.c_str());
    }
    for (int v : s->preloadskill) {
        std::printf("  preload skill %d\n", v);
    }
    for (int v : s->preloadmodel) {
        std::printf("  preload model %d\n", v);
    }
    for (int v : s->precreatemonster) {
        std::printf("  precreate monster %d\n", v);
    }
    return 0;
}

// Prints one line per road, with the cell numbers in their stored order. They stay raw numbers;
// the offset and cell size are printed once in the header.
int DumpRoad(int scene)
{
    const tagRoadMap* map = CRoadMapManager::GetInstance()->GetRoadMap(scene);
    if (!map) {
        std::fprintf(stderr, "scene %d has no road map\n", scene);
        return 1;
    }
    std::printf("scene %d: offset (%g, %g) cell %g, %zu roads\n", scene, map->offsetx, map->offsety, map->cellsize,
                map->roads.size());
    for (const tagRoad& road : map->roads) {
        // This space and the one before each number make the two-space indent: cells 3 and 4 print
        // as "  3 4".
        std::printf(" ");
        for (int cell : road.cells) {
            std::printf(" %d", cell);
        }
        std::printf("\n");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // argc includes the program name, so 4 is enough for the switch forms. The table form needs 5,
    // which is tested further down.
    if (argc < 4) {
        return Usage();
    }
    char resolved[PATH_MAX];
    // Makes a relative path absolute and fails when the path does not exist, before any loading
    // starts.
    if (!realpath(argv[1], resolved)) {
        std::fprintf(stderr, "no assets folder %s\n", argv[1]);
        return 1;
    }
    std::string assets = resolved;
    // realpath leaves no trailing slash except for the root itself, so "/tmp/assets" becomes
    // "/tmp/assets/" while "/" stays as it is. Its result is never empty, so back() is valid.
    if (assets.back() != '/') {
        assets += '/';
    }
    // The folder is set first, then the shared file utilities are dropped and fetched again, so
    // the loaders below start with an instance obtained after the change.
    cc::platform::SetResourceFolder(assets);
    cc::CCFileUtils::purgeFileUtils();
    cc::CCFileUtils::sharedFileUtils();
    // Only the loading is silenced. The lookups run after standard output is restored, or their
    // answer would be lost too.
    Quietly([] {
        ReadAllData();
        CRoadMapManager::GetInstance()->Init();
    });

    const std::string what = argv[2];
    // atoi gives 0 for text that is not a number. The table form ignores this value and uses the
    // row as text.
    const int number = std::atoi(argv[3]);
    // Once the data is loaded, results are collected here instead of returned at once, so that
    // every branch reaches the cleanup at the end.
    int rc = 0;
    if (what == "--tower") {
        rc = DumpTower(number);
    } else if (what == "--skill") {
        rc = DumpSkill(number);
    } else if (what == "--road") {
        rc = DumpRoad(number);
    } else if (what.rfind("--", 0) == 0 || argc < 5) {
        // Taken for an unknown switch or for a table and row without a column, as in "datadump
        // ASSETS TABLE ROW", where argc is 4.
        rc = Usage();
    } else {
        const zConfigTable* table = celldb(argv[2]);
        if (!table) {
            std::fprintf(stderr, "table %s is not loaded\n", argv[2]);
            rc = 1;
        } else if (!table->rows().count(argv[3])) {
            std::fprintf(stderr, "table %s has no row %s\n", argv[2], argv[3]);
            rc = 1;
        } else {
            std::printf("%s\n", table->cell(argv[3], argv[4]));
        }
    }
    // Comes after the cell is printed, since the table pointer and the cell's text are used up to
    // then.
    zConfigDB::GetInstance()->Destroy();
    return rc;
}
