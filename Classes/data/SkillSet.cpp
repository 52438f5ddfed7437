/*
 * Turns skill XML into one stage record per skill id. Both loaders parse a document and pass its
 * skill elements to ReadSkill, which fills a fresh record through ReadStageLists and stores a copy
 * under each id the element lists. The Req helpers read attributes whose absence is reported,
 * under the source name held in the shared g_file; the others fall back to a given default.
 * Loading adds to the map or overwrites it by id, and only Init empties it.
 */
#include "data/SkillSet.h"

#include <cstring>

#include "data/XmlAttr.h"
#include "vxConsole.h"
#include "vxResource/vxResource.h"

// The position in this table is the number stored in a fixed effect's attachpoint, so reordering
// it changes what every loaded stage refers to. AttachPointIndex repeats the size 23 and the last
// index 22; keep them in step.
const char* const STRATTACH_POINT[23] = {
    "attach_point_head",
    "attach_point_neck",
    "attach_point_shoulder_left",
    "attach_point_shoulder_right",
    "attach_point_back_grip0",
    "attach_point_back_grip1",
    "attach_point_back_grip2",
    "attach_point_back_grip3",
    "attach_point_back_grip4",
    "attach_point_waist_grip0",
    "attach_point_waist_grip1",
    "attach_point_chest",
    "attach_point_hand_left_hold",
    "attach_point_hand_right_hold",
    "attach_point_hand_left_inverthold",
    "attach_point_hand_right_inverthold",
    "attach_point_hand_left_wear",
    "attach_point_hand_right_wear",
    "attach_point_hand_left_grip",
    "attach_point_hand_right_grip",
    "attach_point_foot_left",
    "attach_point_foot_right",
    "attach_point_down",
};

namespace {

using tinyxml2::XMLElement;

const char kSkillSetFile[] = "data/skillset.xml";

// The file being read, for the console lines of missing attributes.
const char* g_file = kSkillSetFile;

// Names the current source from g_file, so the stage lambdas need no file argument. ReadSkill has
// to set g_file before any of these helpers run.
int ReqInt(const XMLElement* e, const char* name)
{
    return xmlattr::RequiredInt(g_file, e, name);
}

float ReqFloat(const XMLElement* e, const char* name)
{
    return xmlattr::RequiredFloat(g_file, e, name);
}

const char* ReqText(const XMLElement* e, const char* name)
{
    return xmlattr::RequiredText(g_file, e, name);
}

std::vector<int> ReadIdList(const char* text)
{
    std::vector<int> ids;
    // A null text gives an empty list, so callers can pass an attribute's text on without testing
    // it first.
    if (!text) {
        return ids;
    }
    ids.reserve(vx::resource::ScanfCount(text));
    int value = 0;
    // Each call stores one number and returns where to go on. Ids keep the order of the text, and
    // repeated ones are kept too.
    for (const char* p = vx::resource::Scanf(text, &value); p; p = vx::resource::Scanf(p, &value)) {
        ids.push_back(value);
    }
    return ids;
}

int AttachPointIndex(const char* name)
{
    for (int i = 0; i < 23; ++i) {
        if (std::strcmp(name, STRATTACH_POINT[i]) == 0) {
            return i;
        }
    }
    // The fallback equals the index of "attach_point_down", so an unknown name can't be told apart
    // from that one afterwards.
    return 22;
}

// Span, model and animation of a fixed or flying effect stage. An absent
// "action" gives the empty action and no repeats, whatever "actionNum" says.
template <class Stage>
void ReadEffectModel(const XMLElement* e, Stage& s)
{
    s.from = ReqInt(e, "from");
    s.to = ReqInt(e, "to");
    s.modelID = ReqInt(e, "modelID");
    s.modelscale = ReqFloat(e, "modelscale");
    const char* action = e->Attribute("action");
    s.action = action ? action : "";
    // With an action but no "actionNum" the count is 1; with actionNum 3 but no action it is 0.
    s.actionNum = action ? xmlattr::Int(e, "actionNum", 1) : 0;
    s.animscale = ReqFloat(e, "animscale");
}

// Appends one record per stage of the container: its first child of that name,
// then every following sibling element.
template <class T, class F>
void ReadStages(const XMLElement* container, const char* kind, std::vector<T>& out, F read)
{
    xmlattr::ForEachFrom(container, kind, [&](const XMLElement* e) {
        // A new record for every element keeps the struct's initial values, such as cleared done
        // flags, and lets nothing carry over from the stage before. Records are appended in
        // document order and not sorted by their start.
        T rec;
        read(e, rec);
        out.push_back(std::move(rec));
    });
}

// Each list comes from its own child element of the skill, and the order of the blocks doesn't
// matter. The lambdas fill only what the XML describes; done, runtime and effectID keep their
// initial values for the running copy.
void ReadStageLists(const XMLElement* skill, tagSkillStagesInfo& info)
{
    ReadStages(skill->FirstChildElement("actionstages"), "stage", info.actionstages,
               [](const XMLElement* e, tagActionStage& s) {
                   s.from = ReqInt(e, "from");
                   s.actionscale = ReqFloat(e, "actionscale");
                   s.count = xmlattr::Int(e, "count", 0);
                   // An absent count and an explicit 0 both become 1. Negative counts pass through
                   // unchanged.
                   if (s.count == 0) {
                       s.count = 1;
                   }
                   s.actionname = xmlattr::Text(e, "actionname", "");
               });
    ReadStages(skill->FirstChildElement("soundstages"), "stage", info.soundstages,
               [](const XMLElement* e, tagSoundStage& s) {
                   s.from = ReqInt(e, "from");
                   s.soundname = ReqText(e, "soundname");
               });
    ReadStages(skill->FirstChildElement("shockcamerastages"), "stage", info.shockcamerastages,
               [](const XMLElement* e, tagShockCameraStage& s) {
                   s.from = ReqInt(e, "from");
                   s.strength = ReqFloat(e, "strength");
                   s.lasttime = ReqInt(e, "lasttime");
               });
    ReadStages(skill->FirstChildElement("moveoffsetstages"), "stage", info.moveoffsetstages,
               [](const XMLElement* e, tagMoveOffsetStage& s) {
                   s.type = xmlattr::Int(e, "type", 0);
                   s.from = ReqInt(e, "from");
                   s.velx = ReqFloat(e, "velx");
                   s.accx = ReqFloat(e, "accx");
                   s.vely = ReqFloat(e, "vely");
                   s.accy = ReqFloat(e, "accy");
                   s.endX = xmlattr::Float(e, "endX", 0.0f);
               });
    // The defaults here differ from those of the struct. Without a "hurtstages" element
    // intervalTime stays 2000, but an element lacking that attribute sets it to 0; attackMaxTimes
    // is 16 either way.
    if (const XMLElement* hurt = skill->FirstChildElement("hurtstages")) {
        info.isDynamicHurtStage = xmlattr::Int(hurt, "isDynamicHurtStage", 0);
        info.intervalTime = xmlattr::Int(hurt, "intervalTime", 0);
        info.attackMaxTimes = xmlattr::Int(hurt, "attackMaxTimes", 16);
        ReadStages(hurt, "stage", info.hurtstages, [](const XMLElement* e, tagHurtStage& s) {
            s.from = ReqInt(e, "from");
            s.to = ReqInt(e, "to");
        });
    }
    ReadStages(skill->FirstChildElement("fixeffectaddstages"), "stage", info.fixeffectstages,
               [](const XMLElement* e, tagFixEffectStage& s) {
                   s.type = xmlattr::Int(e, "type", 0);
                   ReadEffectModel(e, s);
                   s.moveTime = xmlattr::Int(e, "moveTime", 0);
                   s.velx = xmlattr::Float(e, "velx", 0.0f);
                   s.accx = xmlattr::Float(e, "accx", 0.0f);
                   // The name is resolved once at load, so a running skill works with an index and
                   // compares no strings.
                   s.attachpoint = AttachPointIndex(ReqText(e, "attachpoint"));
                   // Only the exact text "side_dest" selects 1; any other text selects 0.
                   s.side = std::strcmp(ReqText(e, "fixwhich"), "side_dest") == 0 ? 1 : 0;
                   s.angle = xmlattr::Float(e, "angle", 0.0f);
                   s.anglex = xmlattr::Float(e, "anglex", 0.0f);
                   s.xOffect = xmlattr::Float(e, "xOffect", 0.0f);
               });
    ReadStages(skill->FirstChildElement("flyeffectaddstages"), "stage", info.flyeffectstages,
               [](const XMLElement* e, tagFlyEffectStage& s) {
                   ReadEffectModel(e, s);
                   s.xoffset = ReqFloat(e, "xoffset");
                   s.yoffset = ReqFloat(e, "yoffset");
                   s.zoffset = xmlattr::Float(e, "zoffset", 0.0f);
                   s.velx = ReqFloat(e, "velx");
                   s.accx = ReqFloat(e, "accx");
                   s.anglex = xmlattr::Float(e, "anglex", 0.0f);
                   s.angley = xmlattr::Float(e, "angley", 0.0f);
                   s.autoDel = xmlattr::Int(e, "autoDel", 0);
                   s.autoDelLastTime = xmlattr::Int(e, "autoDelLastTime", 0);
               });
    ReadStages(skill->FirstChildElement("sceneeffectaddstages"), "stage", info.sceneeffectstages,
               [](const XMLElement* e, tagSceneEffectStage& s) {
                   s.from = ReqInt(e, "from");
                   s.to = ReqInt(e, "to");
                   s.modelID = ReqInt(e, "modelID");
                   s.modelscale = ReqFloat(e, "modelscale");
                   s.animscale = ReqFloat(e, "animscale");
                   s.xoffset = ReqFloat(e, "xoffset");
                   s.yoffset = ReqFloat(e, "yoffset");
                   // The fallback of 90 matches the member's initial value, so a stage that leaves
                   // the angle out isn't turned to 0.
                   s.angleY = xmlattr::Float(e, "angleY", 90.0f);
                   s.angleX = xmlattr::Float(e, "angleX", 0.0f);
                   s.rightmodify = xmlattr::Float(e, "rightmodify", 0.0f);
                   s.leftmodify = xmlattr::Float(e, "leftmodify", 0.0f);
               });
    // The same difference as with the hits: without this element maxNum stays 10, while an element
    // lacking the attribute sets it to 0.
    if (const XMLElement* summon = skill->FirstChildElement("summonMonsterStages")) {
        info.isLimitMaxNum = xmlattr::Int(summon, "isLimitMaxNum", 0);
        info.maxNum = xmlattr::Int(summon, "maxNum", 0);
        ReadStages(summon, "stage", info.summonstages, [](const XMLElement* e, tagSummonMonsterStage& s) {
            s.from = xmlattr::Int(e, "from", 0);
            s.monsId = xmlattr::Int(e, "monsId", 0);
            s.monsNum = xmlattr::Int(e, "monsNum", 0);
            s.maxLength = xmlattr::Float(e, "maxLength", 0.0f);
        });
    }
    ReadStages(skill->FirstChildElement("eventset"), "stage", info.events, [](const XMLElement* e, tagLuaEvent& s) {
        s.from = xmlattr::Int(e, "from", 0);
        s.funname = xmlattr::Text(e, "funname", "");
    });
    if (const XMLElement* models = skill->FirstChildElement("preloadmodelset")) {
        info.preloadmodel = ReadIdList(ReqText(models, "modelidlist"));
    }
    if (const XMLElement* skills = skill->FirstChildElement("preloadskill")) {
        info.preloadskill = ReadIdList(ReqText(skills, "skillidlist"));
    }
    xmlattr::ForEachFrom(skill->FirstChildElement("precreatemonster"), "monster", [&](const XMLElement* e) {
        info.precreatemonster.push_back(xmlattr::Int(e, "mIndex", 0));
    });
    // The entries of this container are named "update", not "stage", and their times are read as
    // unsigned numbers.
    ReadStages(skill->FirstChildElement("luaUpdate"), "update", info.luaupdates,
               [](const XMLElement* e, tagLuaUpate& s) {
                   s.beginTime = xmlattr::Uint(e, "beginTime", 0);
                   s.endTime = xmlattr::Uint(e, "endTime", 0);
                   s.interval = xmlattr::Uint(e, "interval", 0);
                   s.delay = xmlattr::Bool(e, "delay", false);
                   s.funcName = ReqText(e, "funcName");
                   s.startUp = xmlattr::Bool(e, "startUp", false);
               });
}

}  // namespace

CSkillSet* CSkillSet::GetInstance()
{
    static CSkillSet instance;
    return &instance;
}

int CSkillSet::Init()
{
    // Emptying first means a failed read leaves no skills instead of the old ones. The return
    // value is 1 even then, so the console line is the only sign of failure.
    m_skills.clear();
    if (!LoadFromFile(kSkillSetFile)) {
        vx::console::OutputEx(12, "CSkillSet: %s could not be read\n", kSkillSetFile);
    }
    return 1;
}

void CSkillSet::ReadSkill(const char* pszFile, const XMLElement* e)
{
    g_file = pszFile;
    tagSkillStagesInfo info;
    const std::vector<int> ids = ReadIdList(ReqText(e, "id"));
    info.skilltime = xmlattr::Int(e, "skilltime", 0);
    // Reduces the attribute to a plain flag: 1 gives 1, while 0, 2 or no attribute give 0.
    info.isXueLi = xmlattr::Int(e, "isXueLi", 0) == 1 ? 1 : 0;
    info.functionname = ReqText(e, "functionname");
    ReadStageLists(e, info);
    // Every id gets its own full copy, so an element listing three ids stores three independent
    // records. An id already present is overwritten by the later element, and an empty list stores
    // nothing.
    for (int id : ids) {
        m_skills[id] = info;
    }
}

int CSkillSet::LoadFromFile(const char* pszPath)
{
    tinyxml2::XMLDocument doc;
    if (!vx::resource::OpenXMLDocument(pszPath, &doc) || !doc.FirstChildElement()) {
        return 0;
    }
    // The map isn't cleared here, so a second file can add skills or replace single ones.
    xmlattr::ForEachFrom(doc.FirstChildElement(), "skill", [&](const XMLElement* e) { ReadSkill(pszPath, e); });
    return 1;
}

int CSkillSet::LoadFromMemory(const char* pData, size_t nLength)
{
    tinyxml2::XMLDocument doc;
    if (!xmlattr::Parse(doc, pData, nLength) || !doc.FirstChildElement()) {
        return 0;
    }
    xmlattr::ForEachFrom(doc.FirstChildElement(), "skill",
                         [&](const XMLElement* e) { ReadSkill("skillset text", e); });
    return 1;
}

const tagSkillStagesInfo* CSkillSet::GetSkillStagesInfo(int nSkillID) const
{
    // Uses find, since operator[] would insert an empty record for an unknown id. The result
    // points into the map, so its contents change if a later load reads the same id.
    auto it = m_skills.find(nSkillID);
    return it == m_skills.end() ? nullptr : &it->second;
}
