// The roster of the generals page, read by every general page.
//   Tables: ReadGeneralTable, GetGeneralList, ReadAttributesData
//   Order: SortHaveGeneral, PowerSort, DetectionGeneralLaw, DeletGeneral
//   Icons and models: GetQualityIcon, GetAnimTimeLength, MilitaryOfficerMoldRender,
//     DisplayForRoleWindow, DisplayApertureEffect
//   Family: Open, Initialize, CloseRelatedPage, Close

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MilitaryOfficerAwakenPage.h"
#include "interface/generals/MilitaryOfficerEquipmentPage.h"
#include "interface/generals/MilitaryOfficerIdentificationPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/generals/MilitaryOfficerSkillPage.h"
#include "interface/generals/ZhenFaPage.h"
#include "interface/hud/HudDraw.h"
#include "km/GL/matrix.h"
#include "km/km.h"
#include "scene/CGeneral.h"
#include "scene/Effect.h"
#include "scene/maincamera.h"
#include "scene/Player.h"
#include "scene/Shape.h"
#include "vxConsole.h"
#include "vxFormat/vxFormat.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"
#include "vxMath/vxMath.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelManager.h"
#include "vxResource/vxResource.h"
#include "vxTime.h"
#include "vxUI/vxUIManager.h"
#include <map>

namespace {

// The result is null while there is no main player; the callers below test it before use.
CPlayer* Main()
{
    return gm::GetMainPlayer();
}

// Id 0 stands for "no model" and is answered without asking the manager. Other ids can give null
// too, so the callers test the result.
vx::model::Model* ModelOf(uint32_t dwID)
{
    return dwID == 0 ? nullptr : vx::model::Manager::GetInstance()->GetModel(dwID);
}

// A column name from a language template and integers; false (console line)
// when the template is refused.
template <class... Args>
bool ColumnName(char (&sz)[256], int nTemplate, const Args&... args)
{
    // The parameter is a reference to a 256-byte array, so sizeof gives the real buffer size
    // rather than that of a pointer.
    if (vx::format::Format(sz, sizeof(sz), vx::language::GetStringByID(nTemplate), args...) < 0) {
        // The buffer is emptied so that no half-written column name is left. Callers still have to
        // test the result before they look up a cell with it.
        sz[0] = '\0';
        vx::console::OutputEx(0, "generals: column template %d refused", nTemplate);
        return false;
    }
    return true;
}

// The awakening fields of a record for its star, from the upgrade row of its id.
void ReadAwaken(CMilitaryOfficerMainPage::GENERALHAVELIST& r, const zConfigTable& upgrade, const zConfigTable* pSkills)
{
    char sz[256];
    const uint32_t row = r.id;
    // The star is part of the column name, so r.star must be current before this runs.
    // GetGeneralList therefore calls ReadPlayerFields first; in the other order a general that
    // gained a star would keep the costs of its previous one.
    r.awakenLevel = ColumnName(sz, 14407, r.star) ? upgrade.cellToInt32(row, sz) : 0;
    r.awakenSkillName = 0;
    if (ColumnName(sz, 14408, r.star)) {
        const int32_t nSkill = upgrade.cellToInt32(row, sz);
        // Skill 0 means that no skill is announced. The name then stays at the 0 set above, as it
        // does when the template is refused or the skill table is null.
        if (nSkill != 0 && pSkills) {
            r.awakenSkillName = pSkills->cellToInt32(static_cast<uint32_t>(nSkill), "SKILLNAME");
        }
    }
    // The column names count the costs from 1 and the arrays from 0. For star 2 the templates
    // receive (1, 2), (2, 2) and (3, 2), and the cells land in entries 0, 1 and 2. A refused
    // template gives an empty key or an amount of 0, so nothing from an earlier star survives.
    for (int k = 1; k <= 3; ++k) {
        r.awakenCostKeys[k - 1] = ColumnName(sz, 14409, k, r.star) ? upgrade.cell(row, sz) : "";
        r.awakenCostAmounts[k - 1] = ColumnName(sz, 14410, k, r.star) ? upgrade.cellToInt32(row, sz) : 0;
    }
}

// Copies the values that change during play. GetGeneralList calls it for new and known records
// alike, while the general table's columns are read only when a record is created.
void ReadPlayerFields(CMilitaryOfficerMainPage::GENERALHAVELIST& r, const CGeneral& g)
{
    r.state = g.GetState();
    r.level = g.GetLevel();
    r.star = g.GetStar();
    r.power = static_cast<uint32_t>(g.GetPower());
    r.exp = g.GetExp();
}

// The view the model and halo drawings share: eye (0, 1, 4) looking at (0, 1, 0).
void PageEye(kmVec3& eye, kmVec3& at, kmVec3& up)
{
    // Eye and target share the height 1, so the view is level and looks along the z axis from 4
    // units away. The tilt seen on the model comes from its own world matrix in
    // DisplayForRoleWindow.
    eye = kmVec3{0.0f, 1.0f, 4.0f};
    at = kmVec3{0.0f, 1.0f, 0.0f};
    up = kmVec3{0.0f, 1.0f, 0.0f};
}

void CopyCamera(vx::model::tagAnimInfo& anim)
{
    // Without a main camera the three matrices keep what the state held before.
    if (CMainCamera* pCamera = gm::GetMainCamera()) {
        anim.m_matView = pCamera->GetViewMatrix();
        anim.m_matBillboardY = pCamera->GetBillboardY();
        anim.m_matBillboardZ = pCamera->GetBillboardZ();
    }
}

void RenderModel(vx::model::Model* pModel)
{
    // The billboard matrices come from the main camera, so nothing is drawn when there is none.
    if (CMainCamera* pCamera = gm::GetMainCamera()) {
        pModel->Render(pCamera->GetBillboardZ(), pCamera->GetBillboardY());
    }
}

// Steps an animation state: past speed x length it restarts and counts a loop.
void StepAnim(vx::model::tagAnimInfo& anim, const vx::model::Model::tagAnimDesc& desc, float fSpeed)
{
    // The detour through uint16_t keeps the low 16 bits, so a negative value is not sign-extended
    // into a huge unsigned one.
    anim.m_nCurAnim = static_cast<uint32_t>(static_cast<uint16_t>(desc.m_nFileIndex));
    anim.m_nCurAnimLength = static_cast<uint32_t>(static_cast<uint16_t>(desc.m_nLength));
    // The restart drops the overshoot and adds no elapsed time in that call. With length 1000,
    // speed 1 and 16 ms frames, time 1000 still advances to 1016; the next call sets it to 0 and
    // counts one loop.
    if (static_cast<float>(anim.m_nCurTime) > fSpeed * static_cast<float>(anim.m_nCurAnimLength)) {
        anim.m_nCurTime = 0;
        ++anim.m_nLoopCount;
    } else {
        anim.m_nCurTime += static_cast<uint32_t>(static_cast<float>(vx::time::GetTimeElapse()) / fSpeed);
    }
}

}  // namespace

bool PowerSort(const CMilitaryOfficerMainPage::GENERALHAVELIST& a, const CMilitaryOfficerMainPage::GENERALHAVELIST& b)
{
    // Strictly greater, so two equal powers compare false both ways. The sort needs this for a
    // valid ordering, and it is what lets SortHaveGeneral keep equal generals in id order.
    return a.power > b.power;
}

// ---- Tables ----

void CMilitaryOfficerMainPage::ReadGeneralTable()
{
    const zConfigTable* pGoods = GetGoodsTable();
    const zConfigTable* pTable = GetGeneralTable();
    // Both tables are tested before the catalogue is cleared, so a call that comes too early
    // leaves the existing records in place.
    if (!pGoods || !pTable) {
        return;
    }
    catalogueMap.clear();
    for (const auto& row : pTable->rows()) {
        const char* key = row.first.c_str();
        GENERALIFICATION g;
        g.id = static_cast<uint32_t>(std::atoi(key));
        g.nameid = pTable->cellToUInt32(key, "nameid");
        g.headimaseid = pTable->cellToUInt32(key, "headimaseid");
        g.headicon = pTable->cellToUInt32(key, "headicon");
        g.color = pTable->cellToUInt32(key, "color");
        g.fiveelements = pTable->cellToInt32(key, "fiveelements");
        g.camp = pTable->cellToInt32(key, "camp");
        g.quotationsid = pTable->cellToInt32(key, "quotationsid");
        g.action = pTable->cell(key, "action");
        g.deffencename = pTable->cellToUInt32(key, "deffencename");
        g.sceneid = pTable->cellToInt32(key, "sceneid");
        g.goodsname = pTable->cell(key, "goodsname");
        // The goodsname cell is a row key of the goods table. It is followed here to the display
        // name and read again below as a number for goodsId.
        g.goodsNameId = pGoods->cellToInt32(g.goodsname.c_str(), "nameid");
        g.goodsnum = pTable->cellToUInt32(key, "goodsnum");
        g.goodsId = pTable->cellToUInt32(key, "goodsname");
        g.fightpower = pTable->cellToUInt32(key, "fightpower");
        std::vector<std::string> pieces;
        // The cell is a list of key:value pairs joined by "@". For example "a:10@b:0@c:5" fills
        // slot 0 with a and 10 and slot 1 with c and 5; b is passed over because its value is 0.
        vx::resource::stringtok(pieces, pTable->cell(key, "addproperty"), "@", 0);
        int nSlot = 0;
        for (const std::string& piece : pieces) {
            // The record has three property slots, so further pairs are ignored.
            if (nSlot >= 3) {
                break;
            }
            std::vector<std::string> parts;
            vx::resource::stringtok(parts, piece, ":", 0);
            // A piece that is not exactly key:value, or whose value reads as 0, is skipped without
            // using up a slot. The filled slots therefore stay together at the front.
            if (parts.size() != 2 || std::atoi(parts[1].c_str()) == 0) {
                continue;
            }
            g.propertyKeys[nSlot] = parts[0];
            g.propertyNameIds[nSlot] = gm::GetAttributeNameId(parts[0].c_str());
            g.propertyValues[nSlot] = std::atoi(parts[1].c_str());
            ++nSlot;
        }
        std::vector<std::string> defence;
        vx::resource::stringtok(defence, pTable->cell(key, "deffencegeneral"), ":", 0);
        // This is the full number of pieces in the cell, while the array below takes the first
        // five. Seven pieces give a count of 7 and five stored ids, so a loop over defenceGenerals
        // needs its own limit of 5.
        g.defenceCount = static_cast<uint32_t>(defence.size());
        for (size_t i = 0; i < defence.size() && i < 5; ++i) {
            g.defenceGenerals[i] = std::atoi(defence[i].c_str());
        }
        g.character = pTable->cellToUInt32(key, "character");
        g.attachpointhandlefthold = pTable->cellToUInt32(key, "attachpointhandlefthold");
        g.leftgroup = pTable->cellToUInt32(key, "leftgroup");
        g.attachpointhandrighthold = pTable->cellToUInt32(key, "attachpointhandrighthold");
        g.rightgroup = pTable->cellToUInt32(key, "rightgroup");
        g.attachpointdown = pTable->cellToUInt32(key, "attachpointdown");
        // emplace keeps the first record if two row keys convert to the same number.
        catalogueMap.emplace(g.id, g);
    }
}

int CMilitaryOfficerMainPage::GetGeneralList()
{
    CPlayer* pMain = Main();
    const zConfigTable* pTable = GetGeneralTable();
    const zConfigTable* pUpgrade = GetGeneralupgradeTable();
    const zConfigTable* pSkills = GetSkillTable();
    // Everything is tested before the roster is touched, so a return of 0 leaves the map and the
    // list as they were. The goods table is required here although no cell of it is read below.
    if (!pMain || !GetGoodsTable() || !pSkills || !pTable || !pUpgrade) {
        return 0;
    }
    for (const auto& entry : pMain->GetGenerals()) {
        // An entry without an object is skipped; if the roster already has a record for that id,
        // it keeps its last values.
        if (!entry.second) {
            continue;
        }
        const uint32_t id = static_cast<uint32_t>(entry.first);
        auto it = rosterMap.find(id);
        // A known general gets only its player values and awakening data refreshed. The table
        // columns and the inFormation mark stay as they are; the mark belongs to
        // DetectionGeneralLaw.
        if (it != rosterMap.end()) {
            ReadPlayerFields(it->second, *entry.second);
            ReadAwaken(it->second, *pUpgrade, pSkills);
            continue;
        }
        GENERALHAVELIST r;
        r.id = id;
        r.modelid = pTable->cellToUInt32(id, "modelid");
        r.grouplevel = pTable->cellToUInt32(id, "grouplevel");
        r.modelscale = pTable->cellToFloat(id, "modelscale");
        r.nameid = pTable->cellToUInt32(id, "nameid");
        r.headimaseid = pTable->cellToUInt32(id, "headimaseid");
        r.headicon = pTable->cellToUInt32(id, "headicon");
        r.color = pTable->cellToUInt32(id, "color");
        r.fiveelements = pTable->cellToInt32(id, "fiveelements");
        r.camp = pTable->cellToInt32(id, "camp");
        r.quotationsid = pTable->cellToInt32(id, "quotationsid");
        r.dirangle = pTable->cellToFloat(id, "dirangle");
        r.action = pTable->cell(id, "action");
        r.levelceiling = pTable->cellToUInt32(id, "levelceiling");
        r.starceiling = pTable->cellToUInt32(id, "starceiling");
        r.character = pTable->cellToUInt32(id, "character");
        r.attachpointhandlefthold = pTable->cellToUInt32(id, "attachpointhandlefthold");
        r.leftgroup = pTable->cellToUInt32(id, "leftgroup");
        r.attachpointhandrighthold = pTable->cellToUInt32(id, "attachpointhandrighthold");
        r.rightgroup = pTable->cellToUInt32(id, "rightgroup");
        r.attachpointdown = pTable->cellToUInt32(id, "attachpointdown");
        // Same order as for a known record: the star has to be in place before ReadAwaken builds
        // its column names.
        ReadPlayerFields(r, *entry.second);
        ReadAwaken(r, *pUpgrade, pSkills);
        rosterMap.emplace(id, r);
    }
    // Records of generals the player no longer has stay listed until log-out (DeletGeneral).
    SortHaveGeneral(rosterMap, rosterList);
    return 1;
}

int CMilitaryOfficerMainPage::ReadAttributesData()
{
    const zConfigTable* pTable = GetAttributeOrderTable();
    if (!pTable) {
        return 0;
    }
    // The map is rebuilt from the table's rows, so it has a line for each attribute even when the
    // selected general is not found.
    attributeMap.clear();
    CPlayer* pMain = Main();
    const CGeneral* pGeneral = nullptr;
    if (pMain) {
        // The general is looked up among those the player holds now, not in rosterMap. A selection
        // of -1 or of a general no longer owned leaves pGeneral null, and the lines then show the
        // value 0.
        const auto it = pMain->GetGenerals().find(selectedGeneralId);
        pGeneral = it != pMain->GetGenerals().end() ? it->second : nullptr;
    }
    for (const auto& row : pTable->rows()) {
        const char* key = row.first.c_str();
        const int nID = std::atoi(key);
        MILITARYOFFICERATTRIBUTES& a = attributeMap[nID];
        a.ATTRIBUTENAME = pTable->cellToUInt32(key, "ATTRIBUTENAME");
        a.ATTRIBUTEFORMAT = pTable->cellToUInt32(key, "ATTRIBUTEFORMAT");
        a.IDENTIFIC = pTable->cell(key, "IDENTIFIC");
        // The row key does double duty: it is the key in attributeMap and, cast to ROLE_PROPERTY,
        // the property asked of the general.
        a.value = pGeneral ? pGeneral->GetAttribute(static_cast<ROLE_PROPERTY>(nID)) : 0;
    }
    return 1;
}

// ---- Order ----

void CMilitaryOfficerMainPage::SortHaveGeneral(std::map<uint32_t, GENERALHAVELIST> roster,
                                               std::vector<GENERALHAVELIST>& list)
{
    // Because an empty map returns before the clear, this function cannot be used to empty the
    // list; DeletGeneral clears it directly.
    if (roster.empty()) {
        return;
    }
    list.clear();
    const GENERALHAVELIST* pFighting = nullptr;
    std::vector<GENERALHAVELIST> work;
    work.reserve(roster.size());
    for (const auto& entry : roster) {
        // Only the first record with state 1 is taken out; a later one is sorted with the rest.
        // Take ids 1 (power 50), 2 (state 1, power 10), 3 (power 90) and 4 (state 1, power 90):
        // the list becomes 2, 3, 4, 1. The pointer stays valid because the roster parameter is a
        // local copy that is not changed.
        if (!pFighting && entry.second.state == 1) {
            pFighting = &entry.second;
        } else {
            work.push_back(entry.second);
        }
    }
    if (pFighting) {
        list.push_back(*pFighting);
    }
    // Stable: equal powers keep ascending general id.
    std::stable_sort(work.begin(), work.end(), PowerSort);
    list.insert(list.end(), work.begin(), work.end());
}

void CMilitaryOfficerMainPage::DetectionGeneralLaw()
{
    // All marks are dropped first, so a general that has left the formation loses its mark.
    // Without a main player nobody is marked.
    for (auto& entry : rosterMap) {
        entry.second.inFormation = false;
    }
    if (CPlayer* pMain = Main()) {
        for (const auto& place : pMain->GetZhenfa()) {
            // The second value of a place is the general's id. Ids without a roster record, such
            // as that of an unfilled place, simply find nothing.
            const auto it = rosterMap.find(static_cast<uint32_t>(place.second));
            if (it != rosterMap.end()) {
                it->second.inFormation = true;
            }
        }
    }
    // rosterList holds copies of the records, so the new marks reach it only when the list is
    // rebuilt. The same holds for any other change made in rosterMap.
    SortHaveGeneral(rosterMap, rosterList);
}

void CMilitaryOfficerMainPage::DeletGeneral()
{
    rosterMap.clear();
    rosterList.clear();
}

const CMilitaryOfficerMainPage::GENERALHAVELIST* CMilitaryOfficerMainPage::SelectedRecord() const
{
    // The pointer leads into rosterMap, not into the list. Inserting or refreshing records keeps
    // it valid, since map nodes do not move; DeletGeneral invalidates it.
    const auto it = rosterMap.find(static_cast<uint32_t>(selectedGeneralId));
    return it != rosterMap.end() ? &it->second : nullptr;
}

// ---- Icons and models ----

void CMilitaryOfficerMainPage::GetQualityIcon(int nQuality, uint32_t& dwImageSet, uint32_t& dwIcon)
{
    dwImageSet = 15;
    // Quality 3 gives icon 7; 0, 5 or a negative grade gives icon 4.
    dwIcon = nQuality >= 1 && nQuality <= 4 ? 4u + static_cast<uint32_t>(nQuality) : 4u;
}

int CMilitaryOfficerMainPage::GetAnimTimeLength(uint32_t dwModel, const char* pszAnim)
{
    vx::model::Model* pModel = ModelOf(dwModel);
    const auto* pDesc = pModel && pszAnim ? pModel->FindAnimDesc(pszAnim) : nullptr;
    return pDesc ? pDesc->m_nLength : 0;
}

void CMilitaryOfficerMainPage::MilitaryOfficerMoldRender(uint32_t dwModel, int nGroup, RECTF rc, float fAngle,
                                                         float fScale, const std::string& strAnim, int nLeft,
                                                         int nLeftGroup, int nRight, int nRightGroup, int nDown)
{
    const float w = rc.right - rc.left;
    const float h = rc.bottom - rc.top;
    // Written as a negated comparison so that NaN is rejected along with empty and reversed
    // rectangles. The width divides below, and returning here, before the clip begins, keeps the
    // begin and end calls paired.
    if (!(w > 0.0f) || !(h > 0.0f)) {
        return;
    }
    // One state for every page, so a model keeps animating from page to page.
    static vx::model::tagAnimInfo s_anim;
    vx::graphics::BeginClipRectRender(&rc, 86);
    glEnable(GL_DEPTH_TEST);
    kmMat4 savedProj, savedView, proj, view;
    // The projection and, further down, the model view are saved before each is replaced, and both
    // are put back at the end so that later drawing is not affected.
    kmGLGetMatrix(KM_GL_PROJECTION, &savedProj);
    // The view is 3 units wide and its height follows the rectangle, which keeps the model's
    // proportions. A 200 by 300 rectangle shows 3 by 4.5 units.
    vx::math::MathMatrixOrthoLH(&proj, 3.0f, 3.0f * (h / w), 1.0f, 256.0f);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadMatrix(&proj);
    kmGLGetMatrix(KM_GL_MODELVIEW, &savedView);
    kmVec3 eye, at, up;
    PageEye(eye, at, up);
    vx::math::MathMatrixLookAtLH(&view, &eye, &at, &up);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadMatrix(&view);
    // The angle arrives in degrees, as in m_fAngle and dirangle, and is turned into radians here
    // (pi / 180). DisplayForRoleWindow itself expects radians.
    DisplayForRoleWindow(dwModel, nGroup, s_anim, 0.0f, 0.0f, 0.0f, fScale, fAngle * 0.017453292f, strAnim.c_str(),
                         1.0f, nLeft, nLeftGroup, nRight, nRightGroup, nDown);
    // Depth testing is left off afterwards, whatever its state was on entry.
    glDisable(GL_DEPTH_TEST);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadMatrix(&savedProj);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadMatrix(&savedView);
    vx::graphics::EndClipRectRender();
}

void CMilitaryOfficerMainPage::DisplayForRoleWindow(uint32_t dwModel, int nGroup, vx::model::tagAnimInfo& anim,
                                                    float x, float y, float z, float fScale, float fAngle,
                                                    const char* pszAnim, float fSpeed, int nLeft, int nLeftGroup,
                                                    int nRight, int nRightGroup, int /*nUnused*/)
{
    vx::model::Model* pBody = ModelOf(dwModel);
    if (!pBody) {
        return;
    }
    // StepAnim divides by the speed, so zero, negative and NaN values are replaced by 1.
    if (!(fSpeed > 0.0f)) {
        fSpeed = 1.0f;
    }
    CopyCamera(anim);
    kmMat4 scale, turn, tilt, move, tmp;
    vx::math::MathMatrixScaling(&scale, fScale, fScale, fScale);
    vx::math::MathMatrixRotationY(&turn, fAngle);
    // 0.15707962 radians is 9 degrees.
    vx::math::MathMatrixRotationX(&tilt, 0.15707962f);
    kmMat4Translation(&move, x, y, z);
    // The products are built from the right: the model is scaled, turned about its own vertical
    // axis, then tilted, then moved. Tilting after the turn keeps the tilt facing the viewer at
    // every angle; swapping the two would make it rotate with the model.
    kmMat4Multiply(&tmp, &turn, &scale);
    kmMat4Multiply(&anim.m_matWorld, &tilt, &tmp);
    kmMat4Multiply(&tmp, &move, &anim.m_matWorld);
    anim.m_matWorld = tmp;
    // If the body lacks the named animation, the state is not stepped and the model is drawn with
    // the time and animation it already holds.
    if (const auto* pDesc = pszAnim ? pBody->FindAnimDesc(pszAnim) : nullptr) {
        StepAnim(anim, *pDesc, fSpeed);
    }
    pBody->ShowGroup(true, 0, static_cast<uint32_t>(nGroup));
    pBody->Calculate(0, 0xFFFFFFFFu, anim, reinterpret_cast<uintptr_t>(&anim));
    RenderModel(pBody);

    // The order fixes which animation state each hand uses: left is m_animHands[0], right is
    // m_animHands[1].
    const struct {
        int nPoint;
        int nModel;
        int nGroup;
    } hands[2] = {{attach_point_hand_left_hold, nLeft, nLeftGroup}, {attach_point_hand_right_hold, nRight, nRightGroup}};
    for (int i = 0; i < 2; ++i) {
        const auto ePoint = static_cast<vx::model::ATTACHPOINT>(hands[i].nPoint);
        const auto* pPoint = pBody->GetAttachPoint(ePoint);
        // A hand is skipped when it has no model id or the body offers no usable joint for it. The
        // sign is tested before the cast to unsigned, which would turn -1 into a huge index.
        if (hands[i].nModel == 0 || !pPoint || pPoint->m_nJoint < 0 ||
            !pBody->GetAnimJoint(static_cast<unsigned>(pPoint->m_nJoint))) {
            continue;
        }
        vx::model::Model* pHand = ModelOf(static_cast<uint32_t>(hands[i].nModel));
        kmMat4 joint;
        // The attach point is worked out from the body's state, so this has to come after the body
        // has been stepped and calculated for this frame.
        if (!pHand || !pBody->CalculateAttachPoint(ePoint, anim, joint)) {
            continue;
        }
        vx::model::tagAnimInfo& hand = m_animHands[i];
        // The joint is placed inside the body's world matrix, so the held model takes on the
        // body's scale, turn, tilt and position.
        kmMat4Multiply(&hand.m_matWorld, &anim.m_matWorld, &joint);
        CopyCamera(hand);
        // The hand follows the body when it plays an animation of the same length.
        if (hand.m_nCurAnimLength == anim.m_nCurAnimLength && hand.m_nCurAnimLength != 0 &&
            pHand->GetAnimDesc(0)) {
            // Copying the clock keeps both at the same moment of the loop. The length compared is
            // the one StepAnim stored earlier, so a hand whose length is still 0 goes to the
            // branch below first and can follow from the next draw on.
            hand.m_nCurTime = anim.m_nCurTime;
            hand.m_nLoopCount = anim.m_nLoopCount;
        } else if (const auto* pDesc = pHand->GetAnimDesc(0)) {
            // Animation 0 of the held model runs on its own clock here, with the same speed as the
            // body.
            StepAnim(hand, *pDesc, fSpeed);
        }
        pHand->ShowGroup(true, 0, static_cast<uint32_t>(hands[i].nGroup));
        pHand->Calculate(0, 0xFFFFFFFFu, hand, reinterpret_cast<uintptr_t>(&hand));
        RenderModel(pHand);
    }
}

void CMilitaryOfficerMainPage::DisplayApertureEffect(uint32_t dwEffect, RECTF rc)
{
    const float w = rc.right - rc.left;
    const float h = rc.bottom - rc.top;
    // All tests come before the clip and the matrices are touched, so an early return has nothing
    // to undo.
    if (dwEffect == 0 || !m_pHalo || !(w > 0.0f) || !(h > 0.0f)) {
        return;
    }
    m_pHalo->SetModelID(dwEffect);
    vx::graphics::BeginClipRectRender(&rc, 87);
    glEnable(GL_DEPTH_TEST);
    kmMat4 savedProj, savedView, proj, view, bz, by;
    kmGLGetMatrix(KM_GL_PROJECTION, &savedProj);
    kmGLGetMatrix(KM_GL_MODELVIEW, &savedView);
    // Unlike the model's orthographic view this one has perspective. The aspect is width over
    // height, so a 300 by 200 rectangle gives 1.5 and the halo is not stretched.
    vx::math::MathMatrixPerspectiveFovLH(&proj, 53.0f, w / h, 1.0f, 128.0f);
    kmVec3 eye, at, up;
    PageEye(eye, at, up);
    vx::math::MathMatrixLookAtLH(&view, &eye, &at, &up);
    // The billboards are built from this page's own eye, not from the main camera, so the halo
    // faces the view it is drawn with.
    vx::math::MathMatrixZBillBoardLH(&bz, &eye, &at, &up);
    vx::math::MathMatrixYBillBoardLH(&by, &eye, &at, &up);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadMatrix(&proj);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadMatrix(&view);
    m_pHalo->DisplayforWindows(&view, &bz, &by, 0);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadMatrix(&savedProj);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadMatrix(&savedView);
    glDisable(GL_DEPTH_TEST);
    vx::graphics::EndClipRectRender();
}

// ---- Family ----

void CMilitaryOfficerMainPage::Open(uint32_t dwGeneral, float fOffset)
{
    // A page already on screen ignores the call, so its selection and scroll offsets are not reset
    // under the player.
    if (IsVisible() || !GetVipListTable()) {
        return;
    }
    PlayUiSoundEffect(1);
    // Initialize fills the page while it is still hidden. When it fails, the page is not shown and
    // the other pages stay open.
    if (Initialize(dwGeneral, fOffset) != 1) {
        return;
    }
    BeginPopup();
    gm::ClosFunctionPage(this);
    CloseRelatedPage(this);
}

int CMilitaryOfficerMainPage::Initialize(uint32_t dwGeneral, float fOffset)
{
    if (!Main() || !GetGeneralTable()) {
        return 0;
    }
    // Touches, animations and a pending question from the last visit are dropped, so a press begun
    // then cannot act on the newly shown general.
    pendingFightGeneralId = -1;
    m_nTouchID = m_nModelTouchID = -1;
    m_nPressedIcon = m_nPressedRow = -1;
    m_bar.Reset();
    m_bar.ResetMarker();
    m_nPressedSlot = 0;
    m_animUp.dwCurTime = m_animDown.dwCurTime = 0;
    m_bAction = false;
    m_dwActionEnd = 0;
    selectedGeneralId = static_cast<int32_t>(dwGeneral);
    GetGeneralList();
    // This relies on the list just rebuilt: front() is the fighting general if there is one,
    // otherwise the strongest. An explicit id is kept even if the roster lacks it; SelectedRecord
    // then gives null and the angle becomes 0.
    if (selectedGeneralId == -1 && !rosterList.empty()) {
        selectedGeneralId = static_cast<int32_t>(rosterList.front().id);
    }
    const GENERALHAVELIST* pRecord = SelectedRecord();
    m_fAngle = pRecord ? pRecord->dirangle : 0.0f;
    DetectionGeneralLaw();
    const RECTF area = hud::Rect(this, 4001), row = hud::Rect(this, 4002);
    const RECTF attrArea = hud::Rect(this, 5001), attrRow = hud::Rect(this, 5002);
    m_fRowHeight = hud::Height(row);
    // Only whole rows count: an area of 450 with rows of 100 fits 4. A row height of 0 gives 0
    // rows instead of a division by zero.
    m_nRowsFit = m_fRowHeight > 0.0f ? static_cast<int>(hud::Height(area) / m_fRowHeight) : 0;
    m_fAttrHeight = hud::Height(attrRow);
    m_nAttrFit = m_fAttrHeight > 0.0f ? static_cast<int>(hud::Height(attrArea) / m_fAttrHeight) : 0;
    m_list.Reset();
    m_attr.Reset();
    // Set after Reset, so that the offset passed by the caller is the one that remains.
    m_list.fOffset = fOffset;
    // Reads for selectedGeneralId, so the selection has to be final by now.
    if (ReadAttributesData() != 1) {
        return 0;
    }
    RefreshShownSlots();
    // Loaded after the last return that can fail, so a failed Initialize loads no textures. Close
    // frees them again.
    LoadTextures();
    return 1;
}

void CMilitaryOfficerMainPage::CloseRelatedPage(vx::ui::Dialog* pOpened)
{
    CInterface* pTable = gm::GetInterface();
    if (!pTable) {
        return;
    }
    vx::ui::Dialog* const pages[] = {
        pTable->GetMilitaryOfficerMainPage(),  pTable->GetMilitaryOfficerEquipmentPage(),
        pTable->GetMilitaryOfficerAwakenPage(), pTable->GetMilitaryOfficerSkillPage(),
        pTable->GetMilitaryOfficerIdentificationPage(), pTable->GetZhenFaPage()};
    for (vx::ui::Dialog* p : pages) {
        // pOpened is left out because Open calls this once the new page is already up. At most one
        // page is closed per call.
        if (p && p != pOpened && p->IsVisible()) {
            p->Close();
            return;
        }
    }
}

void CMilitaryOfficerMainPage::Close()
{
    ShowWindow(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // The pop-up is ended only if it is this page's own. When a neighbour has opened and closes
    // this page through CloseRelatedPage, the neighbour may already be the pop-up and must keep
    // it.
    if (pUI->GetPopUpDialog() == this) {
        pUI->EndPopup();
    }
    // Only the attribute lines are dropped. The roster and the catalogue stay filled, because the
    // other general pages read them while this page is closed.
    attributeMap.clear();
    FreeTextures();
    RefrishEquipHint();
    RefrishStone();
}
