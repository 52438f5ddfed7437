// The player as an actor: key flags and their frame copy, facing and the
// movement step with wall sliding, the per-frame update (equipment changes,
// recovery, the key-move sync, the auto-command queue), auto-fight and mining.

#include <mutex>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/social/PopUp2Page.h"
#include "scene/Buffer.h"
#include "scene/CGeneral.h"
#include "scene/CGoods.h"
#include "scene/CombatCmd.h"
#include "scene/Map.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Skill.h"
#include "scene/Spirit.h"
#include "vxConsole.h"
#include "vxTime.h"

namespace {

// Facing is in radians with 0 pointing up. Turning right is positive and turning left negative, so
// right is half pi, left is minus half pi and down is pi.
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kQuarterPi = 0.7853982f;
constexpr float kThreeQuarterPi = 2.3561945f;

// These indexes are shared by the frame, previous, synced and last-direction arrays, and SyncKeys
// writes the flags in this order, so renumbering them changes the message too.
enum { kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };
// Diagonal flags: left-up, left-down, right-up, right-down.
enum { kLeftUp = 0, kLeftDown = 1, kRightUp = 2, kRightDown = 3 };

// A null parent counts as no page scene. AI uses this to leave the property update and the max HP
// alone for figures shown on a page.
bool IsPageScene(CGameObject* pParent)
{
    GameManager* gm = GameManager::GetInstance();
    return pParent && (pParent == gm->GetPageScene(0) || pParent == gm->GetPageScene(1));
}

}  // namespace

int g_playerNum = 0;

// Copies the live key flags into m_bFrameKey. Movement, facing and the key sync read the copy, so
// a key pressed halfway through cannot split their decisions until the next snapshot.
void CPlayer::TakeKeySnapshot()
{
    // Only the main player's keys are set from other threads.
    std::unique_lock<std::mutex> lock;
    if (this == GetMainPlayer()) {
        lock = std::unique_lock<std::mutex>(LayzInitPlayerKeyMoveMutex());
    }
    m_bFrameKey[kLeft] = m_bKeyLeft;
    m_bFrameKey[kRight] = m_bKeyRight;
    m_bFrameKey[kUp] = m_bKeyUp;
    m_bFrameKey[kDown] = m_bKeyDown;
}

bool CPlayer::IsKeyMove() const
{
    return m_bFrameKey[0] || m_bFrameKey[1] || m_bFrameKey[2] || m_bFrameKey[3];
}

// An index outside 0 to 3 answers 0 instead of reading past the array.
int CPlayer::GetKeyState(int i) const
{
    return i >= 0 && i < 4 && m_bFrameKey[i] ? 1 : 0;
}

void CPlayer::KeyMoveClear()
{
    // Callers hold the key mutex. The frame's idle stick clears only the four
    // flags itself; this one also ends the walk and the queued commands.
    m_bKeyLeft = m_bKeyRight = m_bKeyUp = m_bKeyDown = false;
    // Frame and previous flags are cleared together, so the comparison in AI finds no key change
    // coming from this reset.
    for (int i = 0; i < 4; ++i) {
        m_bFrameKey[i] = m_bPrevKey[i] = m_bLastDir[i] = false;
    }
    SetIsArrive(true);
    CancelAutoCommands();
}

// Ends the walk, the queued commands and the path points but leaves the key flags as they are, so
// a key still held can move the player again.
void CPlayer::SetPlayerStand()
{
    SetIsArrive(true);
    CancelAutoCommands();
    ClearPathPoint();
}

// Works in two stages: first the frame keys are turned into one facing, then each held key takes
// its own step. With bMove false only the facing changes, and bPlayRun decides whether the run
// action is started.
void CPlayer::KeyMove(bool bPlayRun, bool bMove)
{
    if (IsFloating()) {
        return;
    }
    CScene* pScene = GetCurrentScene();
    if (!pScene) {
        return;
    }
    const bool* k = m_bFrameKey;
    for (int i = 0; i < 4; ++i) {
        m_bDirOnly[i] = m_bDiagonal[i] = false;
    }
    // Diagonals are tested before single keys and the first match wins. Left, right and up
    // together give left-up; left and right alone reach the loop below, which stops at left.
    if (k[kLeft] && k[kUp]) {
        m_bDiagonal[kLeftUp] = true;
    } else if (k[kLeft] && k[kDown]) {
        m_bDiagonal[kLeftDown] = true;
    } else if (k[kRight] && k[kUp]) {
        m_bDiagonal[kRightUp] = true;
    } else if (k[kRight] && k[kDown]) {
        m_bDiagonal[kRightDown] = true;
    } else {
        for (int i = 0; i < 4; ++i) {
            if (k[i]) {
                m_bDirOnly[i] = true;
                break;
            }
        }
    }
    const bool bAnyLeft = m_bDiagonal[kLeftUp] || m_bDiagonal[kLeftDown] || m_bDirOnly[kLeft];
    const bool bAnyRight = m_bDiagonal[kRightUp] || m_bDiagonal[kRightDown] || m_bDirOnly[kRight];
    const bool bVertical = m_bDirOnly[kUp] || m_bDirOnly[kDown];
    // A fight map knows only two facings. Up or down alone keeps the side recorded in m_bLastDir,
    // and with no side recorded the facing stays unchanged.
    if (pScene->isfightmap == 1) {
        if (bAnyLeft) {
            SetDir(-kHalfPi);
        } else if (bAnyRight) {
            SetDir(kHalfPi);
        } else if (bVertical && m_bLastDir[kLeft]) {
            SetDir(-kHalfPi);
        } else if (bVertical && m_bLastDir[kRight]) {
            SetDir(kHalfPi);
        }
    } else if (m_bDiagonal[kLeftUp]) {
        SetDir(-kQuarterPi);
    } else if (m_bDiagonal[kLeftDown]) {
        SetDir(-kThreeQuarterPi);
    } else if (m_bDiagonal[kRightUp]) {
        SetDir(kQuarterPi);
    } else if (m_bDiagonal[kRightDown]) {
        SetDir(kThreeQuarterPi);
    } else if (m_bDirOnly[kLeft]) {
        SetDir(-kHalfPi);
    } else if (m_bDirOnly[kRight]) {
        SetDir(kHalfPi);
    } else if (m_bDirOnly[kUp]) {
        SetDir(0.0f);
    } else if (m_bDirOnly[kDown]) {
        SetDir(kPi);
    }
    // Tested after the facing is set, so a player who cannot move can still turn.
    if (!bMove || IsInCannotMove()) {
        return;
    }
    float fSpeed = GetXSpeed();
    // Vertical keys slow the whole step. With a speed of 10, holding up and left moves 8 sideways
    // and 8 * 0.75 = 6 upward, and down alone moves 8 * 0.5 = 4. A skill's own run speed replaces
    // all of these.
    if (k[kUp] || k[kDown]) {
        fSpeed *= 0.8f;
    }
    // Keys take over from the path walk and the auto commands, so both end before the first step.
    if (IsKeyMove()) {
        StopMove();
        CancelAutoCommands();
    }
    // Elapsed milliseconds become seconds, which makes the speeds distances per second.
    const float dt = static_cast<float>(vx::time::GetTimeElapse()) * 0.001f;
    // Taken once before the loop, so each StepAxis call shifts this starting rectangle along its
    // own axis only.
    const RECTF rcShape = GetShapeRect();
    for (int i = 0; i < 4; ++i) {
        if (!k[i]) {
            continue;
        }
        if (bPlayRun) {
            PlayActionImmediately(GetRunAction().c_str(), -1, false);
        }
        float v = fSpeed;
        if (IsSkillRunningCanMove()) {
            v = GetSkillRunMoveSpeed();
        } else if (i == kUp) {
            v = fSpeed * 0.75f;
        } else if (i == kDown) {
            v = fSpeed * 0.5f;
        }
        // One call per held key gives the wall sliding: when left is blocked during left-up, only
        // X is put back and the upward step stays.
        StepAxis(i, dt * v, rcShape);
    }
}

// Moves first, tests the new place and then puts back this one axis if it is blocked. The caller
// passes a positive distance; the direction supplies the sign.
void CPlayer::StepAxis(int nDir, float fDistance, const RECTF& rcShape)
{
    const bool bX = nDir == kLeft || nDir == kRight;
    const float fSigned = nDir == kLeft || nDir == kDown ? -fDistance : fDistance;
    const float fOld = bX ? GetPosX() : GetPosY();
    bX ? SetPosX(fOld + fSigned) : SetPosY(fOld + fSigned);
    // In edit mode the step stands without any collision test.
    if (PathAStar::IsEditMode()) {
        return;
    }
    CScene* pScene = GetCurrentScene();
    RECTF rc = rcShape;
    if (bX) {
        rc.left += fSigned;
        rc.right += fSigned;
    } else {
        rc.top += fSigned;
        rc.bottom += fSigned;
    }
    CModelInstance* pHit = nullptr;
    bool bRestore = pScene && pScene->GetMap() && pScene->GetMap()->CheckCollision(rc, pHit) == 1;
    // IsBlock reads the position already moved, so this must come before the restore. It also
    // remains the only test when there is no scene or map.
    if (!bRestore) {
        bRestore = PathAStar::IsBlock(GetPosX(), GetPosY());
    }
    if (bRestore) {
        bX ? SetPosX(fOld) : SetPosY(fOld);
    }
}

// Decides once per call what the keys may do. Auto-fight ignores them, a running skill limits
// them, zero HP or hard straight stops them, and only then do they move the player or leave the
// idle action to play.
void CPlayer::PlayerMove()
{
    if (m_bGuaJi) {
        return;
    }
    TakeKeySnapshot();
    if (IsSkillRunning()) {
        if (!IsKeyMove()) {
            return;
        }
        // Both calls pass false for the run action, so the skill's own action keeps playing. The
        // second one only turns the player.
        if (IsSkillRunningCanMove()) {
            KeyMove(false, true);
        } else if (m_bXuLi) {
            KeyMove(false, false);
        }
        return;
    }
    // Reached only when no skill is running, so the permission to move does not carry over into
    // the next skill.
    EnableSkillRunningCanMove(false);
    if (GetHP() == 0 || IsInHardStraight()) {
        return;
    }
    if (IsKeyMove()) {
        KeyMove(true, true);
        return;
    }
    CScene* pScene = GetCurrentScene();
    // The idle action waits for the arrival, otherwise it would replace the action of a path walk
    // still under way.
    if (IsArrive() && !IsFloating() && pScene) {
        if (pScene->isfightmap == 0) {
            PlayActionImmediately("s000", -1, false);
        } else if (pScene->isfightmap == 1) {
            PlayActionImmediately("fs000", -1, false);
        }
    }
}

// ---- Per-frame update ----

void CPlayer::TrackEquipment(bool& bChanged)
{
    bool bAny = false;
    for (int i = 0; i < kEquipSlots; ++i) {
        if (m_strEquip[i] != m_strEquipSnapshot[i]) {
            // The complete old set is saved at the first difference, before any snapshot entry is
            // overwritten. If two slots change in one frame, m_strEquipBefore still holds both old
            // values.
            if (!bAny) {
                for (int j = 0; j < kEquipSlots; ++j) m_strEquipBefore[j] = m_strEquipSnapshot[j];
            }
            m_dwEquipChangeTime = vx::time::GetCurTime();
            m_strEquipSnapshot[i] = m_strEquip[i];
            bAny = true;
        }
    }
    // Keeps a change that the caller has already recorded.
    bChanged = bChanged || bAny;
}

// Compares id, level and stage with the stored values. Without a spirit the stored values stay and
// no change is reported.
void CPlayer::TrackPet(bool& bChanged)
{
    if (!m_pSpirit) {
        return;
    }
    const int nID = static_cast<int>(m_pSpirit->GetID());
    const int nLevel = m_pSpirit->GetCurrentLevel();
    const int nStage = m_pSpirit->GetCurrentStage();
    if (nID != m_nPetID || nLevel != m_nPetLevel || nStage != m_nPetStage) {
        m_nPetID = nID;
        m_nPetLevel = nLevel;
        m_nPetStage = nStage;
        bChanged = true;
    }
}

void CPlayer::RecoverOverTime(uint32_t dwNow)
{
    GameManager* gm = GameManager::GetInstance();
    const uint32_t dwMPInterval = gm->GetGameState() == E_JINGJICHANG ? 1000 : 5000;
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFF00 to 0x100 gives
    // 512. The timer is not touched while MP is full, so MP spent after a long full stretch
    // recovers on the next call.
    if (GetMP() != GetMaxMP() && dwNow - m_dwMPRecoverTime >= dwMPInterval) {
        SetMP(GetMP() + GetPlayerFinalProperty().mprecover);
        m_dwMPRecoverTime = dwNow;
    }
    // MP has already been handled here; only HP and anger wait for an awake parent.
    if (!m_pParent || m_pParent->IsSleep()) {
        return;
    }
    // A player at 0 HP gets nothing, so recovery over time cannot revive anyone.
    if (dwNow - m_dwHPRecoverTime > 5000 && GetHP() != 0) {
        SetHP(GetHP() + GetPlayerFinalProperty().hprecover + GetBufferHPRecoverAdd());
        m_dwHPRecoverTime = dwNow;
    }
    // A zero interval would add a point on every call, hence the first test. With an interval of
    // 500, a point at 10000 sets the next one for 10500.
    if (GetAngerTickInterval() != 0.0f && GetAngerSkillContinuousTime() != 0 && dwNow >= m_dwAngerTickTime) {
        SetNq(GetNq() + 1);
        m_dwAngerTickTime = dwNow + static_cast<uint32_t>(GetAngerTickInterval());
    }
}

void CPlayer::RefreshModelGroups()
{
    if (GetChangeGroup()) {
        return;
    }
    CPlayer* pFrom = this;
    // While a page is being rendered, the main player's equipment dresses this figure instead of
    // its own.
    if (g_renderForPage && GetMainPlayer()) {
        pFrom = GetMainPlayer();
    }
    CGoods* pClothes = pFrom->GetGoodsInEquip(2);
    CGoods* pShoulder = pFrom->GetGoodsInEquip(4);
    SetClothesGroup(pClothes ? pClothes->getEGP(7) : 1);
    SetShoulderGroup(pShoulder ? pShoulder->getEGP(7) : 1);
    // Buffer 6 is the one BeginMining adds. While it is present the weapon model is left alone.
    if (FindBuffer(6)) {
        return;
    }
    if (CGoods* pWeapon = pFrom->GetGoodsInEquip(1)) {
        SetWeaponModelID(static_cast<uint32_t>(pWeapon->getEGP(6)));
        return;
    }
    // Weapon models for an empty weapon slot, indexed by occupation. Occupation 3 takes 400; a
    // value outside 1 to 4 gets model 0 and never reaches the array.
    static const uint32_t kWeapon[5] = {0, 80, 90, 400, 83};
    const int nOcc = static_cast<int>(GetOcupation());
    SetWeaponModelID(nOcc >= 1 && nOcc <= 4 ? kWeapon[nOcc] : 0);
}

void CPlayer::SyncKeys()
{
    if (this != GetMainPlayer()) {
        return;
    }
    // Compares with what was last sent, not with the last frame, and includes facing and speed.
    bool bSame = m_fSyncedDir == GetDir() && m_fSyncedSpeed == GetXSpeed();
    for (int i = 0; i < 4 && bSame; ++i) {
        bSame = m_bSyncedKey[i] == m_bFrameKey[i];
    }
    // Leaving here does not touch the synced values, so the difference still counts on a later
    // call.
    if (bSame || !CombatSyncs() || IsInCannotMove()) {
        return;
    }
    // Seven four-byte fields fill bytes 6 to 33 and the four key flags take 34 to 37, which uses
    // up the 38 given here.
    CombatCmd m(38, 36);
    m.U32(6, GetID());
    m.U32(10, GetHP());
    m.U32(14, GetMP());
    m.F32(18, GetPosX());
    m.F32(22, GetPosY());
    m.F32(26, GetDir());
    m.F32(30, GetXSpeed());
    for (int i = 0; i < 4; ++i) {
        m.U8(34 + static_cast<size_t>(i), m_bFrameKey[i] ? 1 : 0);
        m_bSyncedKey[i] = m_bFrameKey[i];
    }
    m_fSyncedDir = GetDir();
    m_fSyncedSpeed = GetXSpeed();
    vx::console::OutputEx(14, "MSG_CG_SYNCKEYMOVESTATE[%u]\n", GetID());
    gm::sendMsgAround(m.cmd(), m.len());
}

// The order matters: snapshot, change tracking, final properties, maximum values, recovery, key
// changes, movement, queued commands and last the base class. Each step reads what the earlier
// ones set in the same frame.
void CPlayer::AI(CMainCamera* pCamera, vx::math::Frustum* pFrustum)
{
    const uint32_t dwNow = vx::time::GetCurTime();
    TakeKeySnapshot();
    bool bChanged = false;
    TrackEquipment(bChanged);
    bool bLevel = false;
    if (GetLevel() != m_nLastLevel) {
        m_nLastLevel = GetLevel();
        bLevel = bChanged = true;
    }
    TrackPet(bChanged);
    CScene* pScene = GetCurrentScene();
    if (!m_bGeneralBody && bChanged) {
        if (bLevel) {
            GameManager::GetInstance()->SetIsRenderProperty(true);
        }
        if (pScene && pScene->GetSceneID() != 998 && !IsPageScene(m_pParent)) {
            UpdatePlayerFinalProperty();
        }
    }
    // Read after the property update, so new equipment raises or lowers the maximum before
    // recovery runs.
    if (pScene && !IsPageScene(m_pParent)) {
        SetMaxHP(GetFinalHP());
    }
    SetMaxMP(GetFinalMP());
    RecoverOverTime(dwNow);
    RefreshModelGroups();
    // The previous flags are left alone, so the loop below still sees the keys as released and
    // calls SyncKeys. The lock ends with this block.
    if (GetHP() == 0) {
        std::lock_guard<std::mutex> lock(LayzInitPlayerKeyMoveMutex());
        m_bKeyLeft = m_bKeyRight = m_bKeyUp = m_bKeyDown = false;
        for (bool& b : m_bFrameKey) b = false;
    }
    bool bFlagChanged = false;
    for (int i = 0; i < 4; ++i) {
        if (m_bFrameKey[i] == m_bPrevKey[i]) {
            continue;
        }
        // Records the side held before the change. When left is released, left becomes the last
        // direction and right is cleared, so pressing up afterwards on a fight map still faces
        // left.
        if (m_bPrevKey[kLeft]) {
            m_bLastDir[kLeft] = true;
            m_bLastDir[kRight] = false;
        }
        if (m_bPrevKey[kRight]) {
            m_bLastDir[kRight] = true;
            m_bLastDir[kLeft] = false;
        }
        if (m_bPrevKey[kUp]) {
            m_bLastDir[kUp] = true;
            m_bLastDir[kDown] = false;
        }
        if (m_bPrevKey[kDown]) {
            m_bLastDir[kDown] = true;
            m_bLastDir[kUp] = false;
        }
        m_bPrevKey[i] = m_bFrameKey[i];
        bFlagChanged = true;
    }
    if (bFlagChanged) {
        SyncKeys();
    }
    if (this != GetMainPlayer()) {
        PlayerMove();
    }
    // The head of the auto-command queue, once a frame; the path walk stays the shape's.
    RunAutoCommands();
    // Only skills found in the cache are refreshed; an entry without one is skipped.
    for (const auto& entry : m_mapSkill) {
        if (CSkill* pSkill = GetSkillFromCache(static_cast<uint32_t>(entry.first))) {
            pSkill->FreshCoolTime();
        }
    }
    CShape::AI(pCamera, pFrustum);
}

// ---- Auto-fight, mining, enemy ----

void CPlayer::BeginGuaJi()
{
    // Flag and start time are set before the script runs, so it already sees auto-fight as on. The
    // flag also makes PlayerMove ignore the keys.
    m_bGuaJi = true;
    m_dwGuaJiLastTime = vx::time::GetCurTime();
    ExcuteScriptFunction("BeginGuaJi");
}

void CPlayer::StopGuaJi()
{
    m_bGuaJi = false;
    ExcuteScriptFunction("StopGuaJi");
}

void CPlayer::BeginMining()
{
    // Adding buffer 6 makes RefreshModelGroups stop resetting the weapon model until StopMining
    // takes it away.
    SetAnimScale(1.0f);
    AddBuffer(6, 0, 0);
}

void CPlayer::StopMining()
{
    // Parked at once, so the role data sees the state gone in the same frame.
    if (CBuffer* pBuffer = FindBuffer(6)) {
        // The buffer gets its end call while still attached, is then detached and goes to the
        // garbage last; it must not be used after that.
        pBuffer->OnBufferDel();
        DetachObject(pBuffer);
        AddToGarbage(pBuffer);
    }
    SetIsMining(false);
}

// The downcast rests on the search asking for TYPE_PLAYER only. No scene or no match gives null.
CPlayer* CPlayer::GetEnemy()
{
    CScene* pScene = GetCurrentScene();
    CGameObject* p = pScene ? pScene->FindChildObject(TYPE_PLAYER, static_cast<uint32_t>(m_nEnemyID)) : nullptr;
    return static_cast<CPlayer*>(p);
}

void CPlayer::RefreshCurFightGeneral()
{
    // Reset first, so an earlier id does not survive when no general is in state 1. Otherwise the
    // first such entry in map order wins.
    m_nFightGeneral = 0;
    for (const auto& entry : GetGenerals()) {
        if (entry.second && entry.second->GetState() == 1) {
            m_nFightGeneral = entry.first;
            return;
        }
    }
}

void CPlayer::MainPlayerOnClickedPlayer(POINTF pt)
{
    CInterface* pPages = gm::GetInterface();
    CPopUp2Page* pPopup = pPages ? pPages->GetPopUp2Page() : nullptr;
    if (!pPopup) {
        return;
    }
    // Name and id are filled in before Open, so the page opens with the clicked player's data.
    pPopup->m_strPlayerName = GetName();
    pPopup->m_dwPlayerID = GetID();
    pPopup->Open();
    pPopup->MoveTo(static_cast<int>(pt.x), static_cast<int>(pt.y));
}

// Searches the generals again on each call, so a change of fighter shows at once without anyone
// updating m_nFightGeneral.
CGeneral* CPlayer::GetCurrentFightGeneral()
{
    RefreshCurFightGeneral();
    return m_nFightGeneral != 0 ? GetGeneralByID(m_nFightGeneral) : nullptr;
}

int CPlayer::getCurrentFightGeneralID()
{
    RefreshCurFightGeneral();
    return m_nFightGeneral;
}

// The column name is built from the skill and the row is its level: skill 1203 at level 4 reads
// "1203_CONTINUOUSTIME" in row 4. Without a skill, its check or the table the time is 0.
uint32_t CPlayer::GetNPTime()
{
    const int nSkill = GetOccAngerSkill(static_cast<int>(GetOcupation()));
    zConfigTable* pTable = GetAngerContinuousTimeTable();
    if (nSkill <= 0 || !CheckSkill(nSkill) || !pTable) {
        return 0;
    }
    char szCol[32];
    snprintf(szCol, sizeof(szCol), "%d_CONTINUOUSTIME", nSkill);
    return pTable->cellToUInt32(static_cast<uint32_t>(GetSkillLevel(nSkill)), szCol);
}

