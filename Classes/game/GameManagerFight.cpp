// Fight synchronisation, fight scene flow and results of the game manager.
// Every field is read through vx::net::MsgReader; a message that does not fit
// what was received gives a console line and changes nothing.

#include <cstring>
#include <string>

#include "CCDirector.h"
#include "game/GameManager.h"
#include "game/GameManagerMsg.h"
#include "SimpleAudioEngine.h"
#include "data/zConfigDB.h"
#include "interface/dungeons/FailInWorldBossPage.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/results/FailPage.h"
#include "interface/results/SorcePage.h"
#include "interface/framework/Interface.h"
#include "interface/dungeons/LimitKillOver.h"
#include "interface/dungeons/SceneSweepPage.h"
#include "interface/dungeons/SceneSweepRewardPage.h"
#include "net/MsgReader.h"
#include "net/SceneCommand.h"
#include "scene/Buffer.h"
#include "scene/CGoods.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "scene/Spirit.h"
#include "support/user_default/CCUserDefault.h"
#include "vxConsole.h"
#include "vxTime.h"

namespace {

using gmmsg::BadMessage;
using gmmsg::FindShape;
using gmmsg::ReadF32;

// Brings a 64-bit result into the unsigned range that HP and MP are stored in. Below zero gives 0,
// above 0xFFFFFFFF gives 0xFFFFFFFF. With 30 HP and a loss of 50 the caller passes -20 and gets 0;
// without the clamp the cast would turn -20 into a value above four billion. Callers widen to
// int64_t before adding or subtracting, so the sum cannot wrap before it gets here.
uint32_t Clamp0(int64_t n)
{
    return n < 0 ? 0u : (n > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<uint32_t>(n));
}

// Dead sound, skill and move stopped, stiff until further notice, death actions.
void DeathSequence(CShape* pShape)
{
    PlaySoundEffect(pShape->GetDeadSound());
    pShape->StopSkill();
    pShape->StopMove();
    // Both cancels come before BeginHardStraight(-1) below. Moved behind it, CancelHardStraight
    // would lift the open-ended stiffness that has to outlast the death action.
    pShape->CancelHardStraight();
    pShape->CancelCannotHardStraight();
    pShape->ExcuteScriptFunction("DeadEffect");
    pShape->BeginHardStraight(-1);
    // d000 is forced at once with a count of 1, then c000 is requested with -1.
    // HandlePlyaerHpChance goes straight to c000 for the main player and skips d000.
    pShape->PlayActionImmediately("d000", 1, true);
    pShape->PlayAction("c000", -1);
}

// Tolerates a null interface, so handlers only have to test the returned page before they use it.
CFailPage* FailPage(CInterface* pInterface)
{
    return pInterface ? pInterface->GetFailPage() : nullptr;
}

CSorcePage* SorcePage(CInterface* pInterface)
{
    return pInterface ? pInterface->GetScorePage() : nullptr;
}

// One 145-byte card record at off.
void ReadCard(vx::net::MsgReader& reader, size_t off, CSorcePage* pPage, int nIndex)
{
    // The record is 1 state byte, four 4-byte numbers and 128 bytes of text: 1 + 16 + 128 = 145,
    // the stride both callers use. The numbers do not lie in the order SetPai takes them: the
    // value at off + 5 is its n3 and the one at off + 9 its n2, so swapping these two reads would
    // mix up the card.
    const uint8_t byState = reader.U8(off);
    const int32_t n1 = reader.I32(off + 1);
    const int32_t n3 = reader.I32(off + 5);
    const int32_t n2 = reader.I32(off + 9);
    const int32_t n4 = reader.I32(off + 13);
    const std::string strName = reader.Text(off + 17, 128);
    // The page may be null, in which case the record is read and dropped. A failed read also keeps
    // a half-filled card from reaching the page.
    if (pPage && reader.Ok()) {
        pPage->SetPai(nIndex, byState, n1, n2, strName.c_str(), n3, n4);
    }
}

// Sounds that PlaySoundEffect still lets through while m_bPauseSound is set. The match is on the
// exact path, so a caller must spell the path as it stands here.
const char* const kSlowKillSounds[] = {"sounds/ui/u7.wav", "sounds/ui/u6.wav", "sounds/ui/DJHD_000.wav",
                                       "sounds/ui/WPDL_000.wav", "sounds/ui/JDX_000.wav", "sounds/ui/JJB_000.wav"};

}  // namespace

// Returns the id from the audio engine, or 0 when nothing was played. A null pointer counts as
// length 0 and is turned away with other short strings. The path must end in lower-case "wav" with
// something before it: "a.wav" passes, while "a.WAV", "a.mp3" and a bare "wav" do not.
unsigned int PlaySoundEffect(const char* pszPath)
{
    const size_t nLen = pszPath ? std::strlen(pszPath) : 0;
    if (nLen <= 3 || std::strcmp(pszPath + nLen - 3, "wav") != 0) {
        return 0;
    }
    // While this flag is set, effects are dropped instead of queued, so a sound asked for during
    // that time is not made up for later.
    if (GameManager::GetInstance()->m_bPauseSound) {
        bool bAllowed = false;
        for (const char* pszSound : kSlowKillSounds) {
            bAllowed = bAllowed || std::strcmp(pszSound, pszPath) == 0;
        }
        if (!bAllowed) {
            return 0;
        }
    }
    return ccaudio::SimpleAudioEngine::getInstance()->playEffect(pszPath, false, 1.0f, 0.0f, 1.0f);
}

void PlaySlowKillSound() {}

// Ends the state in which PlaySoundEffect filters by kSlowKillSounds. The flag is cleared first,
// then effects that were paused in the engine go on playing.
void RecoverPlayMusic()
{
    GameManager* pManager = GameManager::GetInstance();
    if (pManager->m_bPauseSound) {
        pManager->m_bPauseSound = false;
    }
    ccaudio::SimpleAudioEngine::getInstance()->resumeAllEffects();
}

// ---- HP, MP and hits ----

bool GameManager::HandlePlyaerHpChance(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_PLAYER_HP_CHANGE\n");
    vx::net::MsgReader reader(pCmd, nLen);
    // The reads are not tested one by one. Ok() tells afterwards whether they all fitted, so no
    // value may be acted on before that test. The other handlers that read fields keep the same
    // order: read, test, look up the shape or scene, then change it.
    const int32_t nKind = reader.I32(6);
    const uint32_t dwID = reader.U32(10);
    const int32_t nHP = reader.I32(14);
    const int32_t nMP = reader.I32(18);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_PLAYER_HP_CHANGE", nLen);
        return false;
    }
    CShape* pShape = FindShape(m_pCurScene, nKind, dwID);
    if (!pShape) {
        return false;
    }
    pShape->SetHP(Clamp0(nHP));
    // Monsters take only the HP from this message; the MP field and the death handling below do
    // not apply to them.
    if (nKind == TYPE_MONSTER) {
        return true;
    }
    // An MP of -1 means leave MP as it is. Another negative value is not special and is clamped to
    // 0.
    if (nMP != -1) {
        pShape->SetMP(Clamp0(nMP));
    }
    if (pShape == m_pMainPlayer && nHP == 0) {
        // OpenWorldBossDeathPage is asked first, and the ordinary fail page is used only if it
        // returns false, so the two do not open together. The visibility test keeps a repeated
        // zero-HP message from opening the page again.
        CFailPage* pFail = OpenWorldBossDeathPage() ? nullptr : FailPage(m_pInterface);
        if (pFail && !pFail->IsVisible()) {
            pFail->Open(false);
        }
        pShape->PlayActionImmediately("c000", -1, true);
        m_pCurScene->OnShapeDied(pShape, nullptr);
    }
    return true;
}

bool GameManager::HandleMonsterLostHp(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_MONSTER_LOSTHP\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nKind = reader.I32(6);
    const uint32_t dwID = reader.U32(10);
    const int32_t nSourceKind = reader.I32(14);
    const uint32_t dwSourceID = reader.U32(18);
    const int32_t nBlood = reader.I32(22);
    const int32_t nAmount = reader.I32(26);
    const bool bDodge = reader.U8(30) == 1;
    const bool bCritical = reader.U8(31) != 0;
    if (!reader.Ok()) {
        BadMessage("MSG_CG_MONSTER_LOSTHP", nLen);
        return false;
    }
    CShape* pTarget = FindShape(m_pCurScene, nKind, dwID);
    // Source and target must both be found, even though a given blood type changes only one of
    // them. A hit whose source has already left the scene is therefore ignored.
    CShape* pSource = FindShape(m_pCurScene, nSourceKind, dwSourceID);
    if (!pTarget || !pSource) {
        return false;
    }
    // A dodge shows its text over the target and ends here, so neither the amount nor the blood
    // type has an effect.
    if (bDodge) {
        pTarget->AddBloodText(0, 1);
        return true;
    }
    // The blood type decides who is changed. Type 12 and the default case take HP from the target
    // through LostHP. Types 14 and 15 add HP to the source and 16 adds MP to it, while 18 takes MP
    // and 19 takes HP from the source. The same number is passed on to the blood text, so a new
    // type needs its own case or it will count as a normal hit on the target.
    switch (nBlood) {
    case 12:
        pTarget->LostHP(nAmount, false, -1, pSource, 12);
        break;
    case 14:
        // Type 14 does not raise a source that is already at 0 HP, so a late message cannot bring
        // it back; the number is still shown. Type 15 below has no such test.
        if (pSource->GetHP() != 0) {
            pSource->SetHP(Clamp0(static_cast<int64_t>(pSource->GetHP()) + nAmount));
        }
        pSource->AddBloodText(nAmount, 14);
        break;
    case 15:
        pSource->SetHP(Clamp0(static_cast<int64_t>(pSource->GetHP()) + nAmount));
        pSource->AddBloodText(nAmount, 15);
        break;
    case 16:
        pSource->SetMP(Clamp0(static_cast<int64_t>(pSource->GetMP()) + nAmount));
        pSource->AddBloodText(nAmount, 16);
        break;
    case 18:
        pSource->SetMP(Clamp0(static_cast<int64_t>(pSource->GetMP()) - nAmount));
        pSource->AddBloodText(nAmount, 18);
        break;
    case 19:
        // With 30 HP and an amount of 50 the difference is -20, which Clamp0 turns into 0.
        // DeathSequence is not started from here even when the source reaches 0.
        pSource->SetHP(Clamp0(static_cast<int64_t>(pSource->GetHP()) - nAmount));
        pSource->AddBloodText(nAmount, 19);
        break;
    default:
        // The critical flag matters only in this case; type 12 passes false in its place. GetHP is
        // read after LostHP, so the death branch sees the HP left by this hit.
        pTarget->LostHP(nAmount, bCritical, -1, pSource, nBlood);
        if (pTarget->GetHP() == 0) {
            DeathSequence(pTarget);
            // A target that dies in the air is given the offset values 5 and -20; one on the
            // ground gets zeros, which replaces a push without adding a new one.
            if (pTarget->IsFloating()) {
                pTarget->MoveOffset(0.0f, 0.0f, 5.0f, -20.0f, true, -1, -1.0f);
            } else {
                pTarget->MoveOffset(0.0f, 0.0f, 0.0f, 0.0f, true, -1, -1.0f);
            }
        }
        break;
    }
    return true;
}

bool GameManager::HandleFightLostHP(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GC_HEROFIGHTHP_LOSE\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nKind = reader.I32(6);
    const uint32_t dwID = reader.U32(10);
    const int32_t nDamage = reader.I32(14);
    if (!reader.Ok()) {
        BadMessage("MSG_GC_HEROFIGHTHP_LOSE", nLen);
        return false;
    }
    // Without a main player the message is refused before the lookup, whichever shape it names.
    CShape* pShape = m_pMainPlayer ? FindShape(m_pCurScene, nKind, dwID) : nullptr;
    if (!pShape) {
        return false;
    }
    // Worked out in 64 bits so that damage larger than the HP goes negative instead of wrapping.
    // 100 HP and 30 damage leave 70 and return early; 100 HP and 150 damage give -50, which falls
    // through to the death steps. A result of exactly 0 is a death too.
    const int64_t nHP = static_cast<int64_t>(pShape->GetHP()) - nDamage;
    if (nHP > 0) {
        pShape->SetHP(Clamp0(nHP));
        return true;
    }
    pShape->SetHP(0);
    DeathSequence(pShape);
    return true;
}

// ---- Buffers ----

bool GameManager::HandleAddBuffer(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_ADDBUFFER\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nKind = reader.I32(6);
    const uint32_t dwID = reader.U32(10);
    const uint32_t dw1 = reader.U32(14);
    const uint32_t dw2 = reader.U32(18);
    const int32_t nBuffer = reader.I32(22);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_ADDBUFFER", nLen);
        return false;
    }
    CShape* pShape = FindShape(m_pCurScene, nKind, dwID);
    if (pShape) {
        pShape->AddBuffer(nBuffer, dw1, dw2);
    }
    // The result says whether the shape was found, not whether the buffer took effect.
    return pShape != nullptr;
}

bool GameManager::HandleGetBufferInScene(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_GETBUFFERINSCENE\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwMonster = reader.U32(6);
    const uint32_t dwPlayer = reader.U32(10);
    const int32_t nBuffer = reader.I32(14);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_GETBUFFERINSCENE", nLen);
        return false;
    }
    if (!m_pCurScene) {
        return false;
    }
    // The two lookups are independent. The monster is removed even if the player is not in the
    // scene, and the player gets the buffer even if the monster has already gone. The handler
    // returns true in each of these cases.
    if (CMonster* pMonster = m_pCurScene->GetMonsterByID(dwMonster)) {
        pMonster->Delete();
    }
    if (CPlayer* pPlayer = m_pCurScene->GetPlayerByID(dwPlayer)) {
        pPlayer->AddBuffer(nBuffer, 0, 0);
    }
    return true;
}

bool GameManager::HandleSynAddBuffer(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_SYNADDBUFFER\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nKind = reader.I32(6);
    const uint32_t dwID = reader.U32(10);
    // This field is a single byte, so the ones after it start at odd offsets: the buffer at 15,
    // the scale at 19 and the five parameters at 23, 27, 31, 35 and 39. The message must therefore
    // reach byte 43.
    const bool bEx = reader.U8(14) != 0;
    const int32_t nBuffer = reader.I32(15);
    const float fScale = ReadF32(reader, 19);
    uint32_t p[5];
    for (int i = 0; i < 5; ++i) {
        p[i] = reader.U32(23 + static_cast<size_t>(i) * 4);
    }
    if (!reader.Ok()) {
        BadMessage("MSG_CG_SYNADDBUFFER", nLen);
        return false;
    }
    vx::console::OutputEx(10, "recvMsg MSG_CG_SYNADDBUFFER[%d,%d]\n", nKind, static_cast<int>(dwID));
    CShape* pShape = FindShape(m_pCurScene, nKind, dwID);
    // A shape at 0 HP takes no new buffer, so a message that arrives after a death changes
    // nothing.
    if (!pShape || pShape->GetHP() == 0) {
        return false;
    }
    // Only the extended form uses the scale and the five parameters. The plain form leaves them
    // out, yet they must be present in the message, since the length test has already covered
    // them.
    if (bEx) {
        pShape->AddBufferEx(nBuffer, fScale, p[0], p[1], p[2], p[3], p[4], 0);
    } else {
        pShape->AddBuffer(nBuffer, 0, 0);
    }
    return true;
}

bool GameManager::HandleEnterSceneSynSelfBuffer(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_SHAPEENTERSCENESYNSELFBUFFER\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwTo = reader.U32(10);
    const int32_t nKind = reader.I32(14);
    const uint32_t dwID = reader.U32(18);
    const int32_t nBuffer = reader.I32(22);
    uint32_t p[5];
    for (int i = 0; i < 5; ++i) {
        // The parameters start at 30, not right behind the buffer number at 22; the four bytes
        // from 26 are not read.
        p[i] = reader.U32(30 + static_cast<size_t>(i) * 4);
    }
    if (!reader.Ok()) {
        BadMessage("MSG_CG_SHAPEENTERSCENESYNSELFBUFFER", nLen);
        return false;
    }
    const zConfigTable* pBuffers = GetBufferTable();
    // The id at offset 10 names the receiver. If it is not the main player's the message is
    // dropped, and the shape that would get the buffer is a different field. The table is tested
    // here because the scale below comes from it.
    if (!m_pMainPlayer || dwTo != m_pMainPlayer->GetID() || !m_pCurScene || !pBuffers) {
        return false;
    }
    // The sender's layout: kind at 14, id at 18.
    CShape* pShape = FindShape(m_pCurScene, nKind, dwID);
    if (!pShape) {
        return false;
    }
    // Unlike HandleSynAddBuffer, which reads the scale from the message, this one takes it from
    // the HURT_SCALE column of the buffer table, with the buffer number as the row.
    const float fScale = pBuffers->cellToFloat(static_cast<uint32_t>(nBuffer), "HURT_SCALE");
    pShape->AddBufferEx(nBuffer, fScale, p[0], p[1], p[2], p[3], p[4], 0);
    return true;
}

// ---- Positions, pushes and stiffness ----

bool GameManager::HandleEnterSceneSynSelfPos(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_SHAPEENTERSCENESYNSELFPOS\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nKind = reader.I32(10);
    const uint32_t dwID = reader.U32(14);
    const float x = ReadF32(reader, 18);
    const float y = ReadF32(reader, 22);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_SHAPEENTERSCENESYNSELFPOS", nLen);
        return false;
    }
    CShape* pShape = FindShape(m_pCurScene, nKind, dwID);
    if (pShape) {
        pShape->SetPosXY(x, y);
    }
    return pShape != nullptr;
}

bool GameManager::HandleShapePosSync(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_SHAPEPOSSYNC\n");
    vx::net::MsgReader reader(pCmd, nLen);
    // Here the id comes before the kind, the other way round from most handlers in this section.
    // Swapping the two offsets would look up the wrong shape without any read failing.
    const uint32_t dwID = reader.U32(6);
    const int32_t nKind = reader.I32(10);
    const float x = ReadF32(reader, 14);
    const float y = ReadF32(reader, 18);
    const float fLeft = ReadF32(reader, 26);
    const float fRight = ReadF32(reader, 30);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_SHAPEPOSSYNC", nLen);
        return false;
    }
    CShape* pShape = FindShape(m_pCurScene, nKind, dwID);
    if (!pShape) {
        return false;
    }
    m_pCurScene->SetMinPosX(fLeft);
    m_pCurScene->SetMaxPosX(fRight);
    pShape->SetPosX(x);
    pShape->SetPosY(y);
    const cc::CCSize size = cc::CCDirector::sharedDirector()->getWinSize();
    // Half a view width is added to the left border to get the view centre. The view is 8 units
    // high, so a 960 x 640 window has an aspect of 1.5 and the centre lies 8 * 1.5 / 2 = 6 units
    // right of fLeft. The height test avoids a division by zero and falls back to 1.5.
    const float fAspect = size.height > 0.0f ? size.width / size.height : 1.5f;
    m_vViewPos.x = fLeft + 8.0f * fAspect * 0.5f;
    return true;
}

bool GameManager::HandleSynMoveOffSet(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_SYNMOVEOFFSET\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nKind = reader.I32(6);
    const uint32_t dwID = reader.U32(10);
    float v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = ReadF32(reader, 14 + static_cast<size_t>(i) * 4);
    }
    const float fLimit = ReadF32(reader, 30);
    const float x = ReadF32(reader, 34);
    const float y = ReadF32(reader, 38);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_SYNMOVEOFFSET", nLen);
        return false;
    }
    vx::console::OutputEx(10, "recvMsg MSG_CG_SYNMOVEOFFSET[%d,%d]\n", nKind, static_cast<int>(dwID));
    CShape* pShape = FindShape(m_pCurScene, nKind, dwID);
    if (!pShape || pShape->GetHP() == 0) {
        return false;
    }
    // The shape is put on the transmitted position before the push starts, so that the offset is
    // counted from there and not from where the shape happens to stand on this client.
    pShape->SetPosXY(x, y);
    // A limit of 0.01 or less, negative ones included, counts as no limit and leads to the plain
    // MoveOffset.
    if (fLimit > 0.01f) {
        pShape->MoveOffsetLimit(v[0], v[1], v[2], v[3], fLimit);
    } else {
        pShape->MoveOffset(v[0], v[1], v[2], v[3], true, -1, -1.0f);
    }
    return true;
}

bool GameManager::HandleBeginHardStraight(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nKind = reader.I32(6);
    const uint32_t dwID = reader.U32(10);
    const int32_t nValue = reader.I32(14);
    const float x = ReadF32(reader, 18);
    const float y = ReadF32(reader, 22);
    vx::console::OutputEx(10, "MSG_CG_BEGINHARDSTRAIGHT\n");
    if (!reader.Ok()) {
        BadMessage("MSG_CG_BEGINHARDSTRAIGHT", nLen);
        return false;
    }
    vx::console::OutputEx(10, "recvMsg MSG_CG_BEGINHARDSTRAIGHT[%d,%d,%d]\n", nKind, static_cast<int>(dwID), nValue);
    CShape* pShape = FindShape(m_pCurScene, nKind, dwID);
    if (!pShape || pShape->GetHP() == 0) {
        return false;
    }
    pShape->SetPosXY(x, y);
    // The round trip time is taken off so that the stiffness ends closer to the time the sender
    // meant. A value of 500 with a round trip of 120 leaves 380. When the delay is as long as the
    // value or longer, no stiffness begins, but the position set above stays.
    const int64_t d = static_cast<int64_t>(nValue) - static_cast<int64_t>(m_dwPingRoundTrip);
    if (d > 0) {
        pShape->BeginHardStraight(static_cast<int>(d));
        // A shape that is floating or knocked down becomes stiff as well, but keeps its current
        // action instead of being forced into h000.
        if (!pShape->IsFloating() && !pShape->IsInKnockDown()) {
            pShape->PlayActionImmediately("h000", 1, true);
        }
    }
    return true;
}

bool GameManager::HandleSynXuLiEnd(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_SYNXULIEND\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nKind = reader.I32(6);
    const uint32_t dwID = reader.U32(10);
    const int32_t nSkill = reader.I32(14);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_SYNXULIEND", nLen);
        return false;
    }
    vx::console::OutputEx(10, "recvMsg MSG_CG_SYNXULIEND[%d,%d,%d]\n", nKind, static_cast<int>(dwID), nSkill);
    CShape* pShape = FindShape(m_pCurScene, nKind, dwID);
    if (!pShape || pShape->GetHP() == 0) {
        return false;
    }
    // The script runs only if the shape is still in the skill the message names, so an outdated
    // message does nothing. The test against 0 is needed because a shape whose current skill id is
    // 0 would otherwise match a message carrying 0. The handler returns true whether or not the
    // script ran.
    if (pShape->GetCurSkillID() == nSkill && nSkill != 0) {
        pShape->ExcuteScriptFunction("JumpToFang");
    }
    return true;
}

bool GameManager::HandleSyncShapeFirsEnemy(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_SYNCSHAPEFIRSTENMY\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nKind = reader.I32(6);
    const uint32_t dwID = reader.U32(10);
    if (!reader.Ok()) {
        BadMessage("MSG_SYNCSHAPEFIRSTENMY", nLen);
        return false;
    }
    return FindShape(m_pCurScene, nKind, dwID) != nullptr;
}

bool GameManager::HandleActiveMonster(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GM_ACTIVEMONSTER\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwID = reader.U32(6);
    const int32_t nHP = reader.I32(14);
    const int32_t nMaxHP = reader.I32(18);
    const float fSpeed = ReadF32(reader, 22);
    const float x = ReadF32(reader, 26);
    const float y = ReadF32(reader, 30);
    const int32_t nEnemyKind = reader.I32(34);
    const uint32_t dwEnemyID = reader.U32(38);
    if (!reader.Ok()) {
        BadMessage("MSG_GM_ACTIVEMONSTER", nLen);
        return false;
    }
    vx::console::OutputEx(14, "Rev server msg MSG_GM_ACTIVEMONSTER ActiveMonster[%d]\n", static_cast<int>(dwID));
    // The message carries no kind for the shape itself, so the lookup is fixed to monsters. The
    // kind and id at 34 and 38 belong to the enemy that is handed to SetFirstEnemy.
    CShape* pShape = FindShape(m_pCurScene, TYPE_MONSTER, dwID);
    if (!pShape) {
        return false;
    }
    pShape->Sleep(0);
    pShape->SetVisible(true);
    pShape->SetFinalXSpeed(fSpeed);
    pShape->SetPosXY(x, y);
    pShape->SetHP(Clamp0(nHP));
    pShape->SetMaxHP(Clamp0(nMaxHP));
    pShape->SetFirstEnemy(nEnemyKind, dwEnemyID);
    return true;
}

bool GameManager::HandleAddEffectToShape(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nKind = reader.I32(10);
    const uint32_t dwID = reader.U32(14);
    const int32_t nEffect = reader.I32(18);
    const int32_t nValue = reader.I32(22);
    const int32_t nAttach = reader.I32(26);
    if (!reader.Ok()) {
        BadMessage("MSG_ADDEFFECT_TOSHAPE", nLen);
        return false;
    }
    if (!m_pMainPlayer || !m_pCurScene) {
        return false;
    }
    vx::console::OutputEx(10, "MSG_ADDEFFECT_TOSHAPE\n");
    CShape* pShape = FindShape(m_pCurScene, nKind, dwID);
    if (pShape) {
        pShape->AddEffect(nEffect, nValue, nAttach);
    }
    return pShape != nullptr;
}

// ---- Deaths and revivals ----

bool GameManager::HandleShapeDied(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_SHAPEDIED\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwID = reader.U32(10);
    const int32_t nKind = reader.I32(14);
    const int32_t nSlow = reader.I32(66);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_SHAPEDIED", nLen);
        return false;
    }
    CShape* pShape = FindShape(m_pCurScene, nKind, dwID);
    if (!pShape) {
        return false;
    }
    if (nSlow == 1) {
        m_pCurScene->m_bSlowMotion = true;
        m_pCurScene->SetBlack(true);
        // The start time is set only while it still holds -1, so a second slow kill does not move
        // it. The time scale and the darkening below are restarted by each such message.
        if (m_nSlowKillStart == -1) {
            m_nSlowKillStart = vx::time::GetCurTime();
        }
        cc::CCTime::gettimeofdayCC(&g_dwTimeRadioStartTime, nullptr);
        g_dwTimeRadioAliveTime = 2000;
        m_fTimeRadio = 0.1f;
        // The factor 0.1 is given to the clock and also kept in m_fTimeRadio; the two must be
        // changed together. The dark phase shares the start time and the length of 2000 with the
        // slow motion, so both cover the same span.
        vx::time::SetTimeRadio(0.1f);
        m_tDarkStart = g_dwTimeRadioStartTime;
        m_dwDarkLength = 2000;
    }
    if (nKind == TYPE_MONSTER) {
        CMonster* pMonster = static_cast<CMonster*>(pShape);
        // Monsters with these two ids are just removed: no death actions, no entry among the dead
        // monsters and no change to their HP. The slow motion above has already been applied if
        // the message asked for it.
        if (pMonster->GetMonsterID() == 600 || pMonster->GetMonsterID() == 601) {
            pMonster->Delete();
            return true;
        }
        if (!SceneConfigMgr::GetInstance()->TheMonsterIsIgnoreonstage(
                static_cast<unsigned>(m_pCurScene->GetSceneID()),
                static_cast<unsigned>(m_pCurScene->GetSceneDifficult()), dwID)) {
            // Key and value are both the instance id, so a second message for the same monster
            // overwrites its entry and does not count it twice. Monsters the scene configuration
            // tells to ignore are left out.
            m_pCurScene->GetDeadMonsters()[dwID] = dwID;
        }
    }
    // HandleFightLostHP and HandleMonsterLostHp can already have run DeathSequence and left the HP
    // at 0. The test keeps the sound and actions from playing twice in that case; the role_died
    // script is then skipped as well. SetHP(0) has to stay behind this test, or the sequence would
    // not run from here at all.
    if (pShape->GetHP() != 0) {
        DeathSequence(pShape);
        if (nKind == TYPE_PLAYER) {
            pShape->ExcuteScriptFunction("role_died");
        }
    }
    pShape->SetHP(0);
    CFailPage* pFail = FailPage(m_pInterface);
    // The order of the conditions matters, because OpenWorldBossDeathPage can open a page as a
    // side effect. It is reached only for the main player and outside scene 1112, and the ordinary
    // fail page follows only when it returns false.
    if (pShape == m_pMainPlayer && m_pCurScene->GetSceneID() != 1112 && !OpenWorldBossDeathPage() && pFail &&
        !pFail->IsVisible()) {
        pFail->Open(false);
    }
    return true;
}

bool GameManager::HandlePlayerDied(Cmd::t_NullCmd* pCmd, int nLen)
{
    (void)pCmd;
    (void)nLen;
    vx::console::OutputEx(10, "MSG_PLAYER_DIED\n");
    return true;
}

bool GameManager::HandlePlayerRelived(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_PALEYR_RELIVED\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwID = reader.U32(6);
    const uint32_t dwInstance = reader.U32(10);
    const int32_t nHP = reader.I32(14);
    const int32_t nMP = reader.I32(18);
    const float x = ReadF32(reader, 22);
    const float y = ReadF32(reader, 26);
    if (!reader.Ok()) {
        BadMessage("MSG_PALEYR_RELIVED", nLen);
        return false;
    }
    // The instance id ties the message to one particular scene object. A revival meant for a scene
    // the player has left is dropped, even if the current scene has the same scene id.
    if (!m_pCurScene || m_pCurScene->GetSceneObjectID() != dwInstance || !m_pMainPlayer) {
        return false;
    }
    CPlayer* pPlayer = m_pCurScene->GetPlayerByID(dwID);
    if (!pPlayer) {
        return false;
    }
    pPlayer->CancelHardStraight();
    pPlayer->SetPosXY(x, y);
    // The spirit is a separate shape with its own position, so it has to be moved along or it
    // would stay at the place of death.
    if (pPlayer->GetSpirit()) {
        pPlayer->GetSpirit()->SetPosX(x);
        pPlayer->GetSpirit()->SetPosY(y);
    }
    // An HP of 0 asks for a full revival, and the MP field is then ignored. Otherwise the given HP
    // is used, and an MP of 0 stands for the maximum: HP 500 with MP 0 gives 500 HP and full MP.
    if (nHP != 0) {
        pPlayer->SetHP(Clamp0(nHP));
        pPlayer->SetMP(nMP != 0 ? Clamp0(nMP) : pPlayer->GetMaxMP());
    } else {
        pPlayer->SetHP(pPlayer->GetMaxHP());
        pPlayer->SetMP(pPlayer->GetMaxMP());
    }
    pPlayer->ResetSkillCoolDownTime();
    if (pPlayer == m_pMainPlayer) {
        // Only the client that owns the revived player sends this report. It is built after HP and
        // MP have been set, because nHpMissing relies on the new HP.
        Cmd::stRecoverReportCmd report;
        Cmd::InitCommand(report, Cmd::CMD_GAME, Cmd::MSG_CG_MESSAGEEXT);
        report.dwSubId = 95;
        report.nHasHP = nHP != 0 ? 1 : 0;
        report.nMaxHP = static_cast<int32_t>(pPlayer->GetMaxHP());
        report.nMaxMP = static_cast<int32_t>(pPlayer->GetMaxMP());
        // The recovery totals start from the player's final property and add the share of each
        // active buffer. A base of 10 with buffers of 5 and 3 is reported as 18.
        int nHpRecover = static_cast<int>(pPlayer->GetPlayerFinalProperty().hprecover);
        int nMpRecover = static_cast<int>(pPlayer->GetPlayerFinalProperty().mprecover);
        for (CBuffer* pBuffer : pPlayer->GetBuffers()) {
            nHpRecover += pBuffer->GetHpRecover();
            nMpRecover += pBuffer->GetMpRecover();
        }
        report.nHpRecover = nHpRecover;
        report.nMpRecover = nMpRecover;
        // With a maximum of 1000 and a revival at 400 HP the report says 600 missing. A full
        // revival reports 0.
        report.nHpMissing =
            nHP != 0 ? static_cast<int32_t>(pPlayer->GetMaxHP()) - static_cast<int32_t>(pPlayer->GetHP()) : 0;
        SendMsgToServer(&report.head, sizeof(report));
    }
    pPlayer->PlayActionImmediately("fs000", 1, true);
    pPlayer->SetNq(pPlayer->GetMaxNq());
    // The view jumps to the revival position only for the main player; another player's revival
    // must not move the camera.
    if (pPlayer == m_pMainPlayer) {
        SetCurViewPos(x, 0.0f);
    }
    // The player's own script runs before the scene's, and both get the player id. By now HP,
    // position and cooldowns have been restored, so the scripts see the revived state.
    pPlayer->ExcuteScriptFunction("role_relived", static_cast<int>(dwID));
    m_pCurScene->ExcuteScriptFunction("onrelive", static_cast<int>(dwID));
    return true;
}

bool GameManager::HandleSceneLoadFinshed(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_PLAYERLOADINGFINISHED\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nScene = reader.I32(6);
    const uint32_t dwID = reader.U32(14);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_PLAYERLOADINGFINISHED", nLen);
        return false;
    }
    // The comparison uses the scene id, not the instance id that HandlePlayerRelived checks. A
    // player who is not found is no error: the handler still returns true.
    if (!m_pCurScene || m_pCurScene->GetSceneID() != nScene) {
        return false;
    }
    if (CPlayer* pPlayer = m_pCurScene->GetPlayerByID(dwID)) {
        pPlayer->SetVisible(true);
    }
    return true;
}

bool GameManager::HandleSyncDieMonsterCnt(Cmd::t_NullCmd* pCmd, int nLen)
{
    (void)pCmd;
    (void)nLen;
    if (m_pMainPlayer) {
        vx::console::OutputEx(10, "MSG_CGEX_SYNCDIEMONSTERCNT\n");
    }
    return true;
}

bool GameManager::HandleTeamLeaderFlge(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_TEAM_LEADER_FLGE\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwID = reader.U32(6);
    const int32_t nFlag = reader.I32(10);
    if (!reader.Ok()) {
        BadMessage("MSG_TEAM_LEADER_FLGE", nLen);
        return false;
    }
    CPlayer* pPlayer = m_pCurScene ? m_pCurScene->GetPlayerByID(dwID) : nullptr;
    if (pPlayer) {
        pPlayer->m_bTeamLeader = nFlag != 0;
    }
    return pPlayer != nullptr;
}

// ---- Fight scene flow ----

bool GameManager::HandleRequestGoToCopyRoom(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_REQUESTGOTOCOPYROOM\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nLine = reader.I32(6);
    const int32_t nScene = reader.I32(10);
    const int32_t nLevel = reader.I32(14);
    const uint32_t dwInstance = reader.U32(18);
    const int32_t nSceneType = reader.I32(62);
    const uint8_t byAdmitted = reader.U8(66);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_REQUESTGOTOCOPYROOM", nLen);
        return false;
    }
    // The pending request is cleared before any branch, so that each readable answer, whether
    // refused, without an instance or admitted, ends the wait for it.
    g_sendRequestEnterSceneMsg = false;
    g_sendRequestEnterSceneTime = 0;
    // A refused admission also ends the wait of the queued pop-ups.
    if (byAdmitted == 0) {
        m_bEnterSceneRequested = false;
        return true;
    }
    // The line is updated and stored in the user settings before the instance is looked at, so an
    // answer that opens no scene can still change the line. A line of 0 leaves the old one in
    // place.
    if (nLine != 0 && m_pMainPlayer) {
        m_pMainPlayer->SetLineId(nLine);
        setIntegerForKey("lineid", nLine);
    }
    // Admitted, but with no scene object to enter. The request flag is reset here just as for a
    // refusal, and the current scene stays.
    if (dwInstance == 0) {
        m_bEnterSceneRequested = false;
        return true;
    }
    // EnterScene has to come first, as the instance id, level and scene info below belong to the
    // scene it makes current. The pointer is tested again afterwards because there may be no
    // scene.
    EnterScene(nScene, nLevel);
    if (!m_pCurScene) {
        return true;
    }
    m_pCurScene->SetSceneObjectID(dwInstance);
    // Levels 0 to 2 are cast as they are; any other number, such as 3 or -1, becomes
    // ESCENELEVEL_EASY so that the enum does not get a value outside that range. EnterScene above
    // was given the raw number.
    m_pCurScene->SetSceneLevel(nLevel >= 0 && nLevel <= 2 ? static_cast<ESCENELEVEL>(nLevel) : ESCENELEVEL_EASY);
    m_pCurScene->ResetSceneInfo();
    Cmd::stEnterSceneReportCmd report;
    Cmd::InitCommand(report, Cmd::CMD_GAME, 64);
    // The report returns the instance id and scene type from the answer, together with the HP and
    // MP the player enters with. Without a main player both are sent as 0.
    report.dwSceneObjectID = dwInstance;
    report.nSceneType = nSceneType;
    report.nHP = m_pMainPlayer ? static_cast<int32_t>(m_pMainPlayer->GetHP()) : 0;
    report.nMP = m_pMainPlayer ? static_cast<int32_t>(m_pMainPlayer->GetMP()) : 0;
    SendMsgToServer(&report.head, sizeof(report));
    vx::console::OutputEx(14, "SendMsgToServer[byCmd:%d ,byParam:%d ,sceneobjectid:%d ,scenetype:%d ,currentmp:%d]\n", 1,
                          64, static_cast<int>(dwInstance), nSceneType, report.nHP);
    return true;
}

bool GameManager::HandleShowGoGoGo(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "RecMsg MSG_CG_SHOWGOGOGO\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nValue = reader.I32(6);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_SHOWGOGOGO", nLen);
        return false;
    }
    if (m_pCurScene) {
        m_pCurScene->ShowGo(nValue);
    }
    return m_pCurScene != nullptr;
}

bool GameManager::HandleNextStage(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_NEXTSTAGE\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const float fLeft = ReadF32(reader, 6);
    const float fRight = ReadF32(reader, 10);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_NEXTSTAGE", nLen);
        return false;
    }
    if (!m_pCurScene) {
        return false;
    }
    // The right border opens at once, while the left one is only noted as the next minimum. In a
    // scene of type 4 the left border is not touched.
    m_pCurScene->SetMaxPosX(fRight);
    m_pCurScene->ShowGo(0);
    if (m_pCurScene->SceneType != 4) {
        m_pCurScene->SetNextMinPosX(fLeft);
    }
    return true;
}

bool GameManager::HandleUnLockNextStageMax(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_UNLOCKNEXTSTAGEMAX\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const float fRight = ReadF32(reader, 6);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_UNLOCKNEXTSTAGEMAX", nLen);
        return false;
    }
    if (!m_pCurScene || !m_pMainPlayer) {
        return false;
    }
    // Only the right border moves here; unlike HandleNextStage, the left one is not part of the
    // message. ShowGo gets 10 instead of the 0 used there.
    m_pCurScene->SetMaxPosX(fRight);
    m_pCurScene->ShowGo(10);
    return true;
}

bool GameManager::HandleReFreshMapScore(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_LOGIC_REFRESHMAPSCORE\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nMap = reader.I32(6);
    const int32_t nScene = reader.I32(10);
    const int32_t nScore = reader.I32(14);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_LOGIC_REFRESHMAPSCORE", nLen);
        return false;
    }
    if (!m_pCurScene || !m_pMainPlayer) {
        return false;
    }
    m_pMainPlayer->SaveMapScore(nMap, nScene, nScore);
    return true;
}

// pValues must point to at least 22 numbers, since that count is passed on without a check. A null
// pointer or a missing page makes the call do nothing.
void SetFightScore(int nGrade, const int32_t* pValues)
{
    CSorcePage* pPage = SorcePage(GameManager::GetInstance()->GetInterface());
    if (pPage && pValues) {
        pPage->SetSorce(static_cast<char>(nGrade), pValues, 22);
    }
}

void SetFightScore(int nGrade, int v1, int v2, int v3, int v4, int v5, int v6, int v7, int v8, int v9, int v10,
                   int v11, int v12, int v13, int v14, int v15, int v16, int v17, int v18, int v19, int v20,
                   int v21, int v22)
{
    // The position in the array is the meaning of the value: the order must match the one
    // HandleSceneCaculate builds with its offset table, because both end up in SetSorce.
    const int32_t values[22] = {v1,  v2,  v3,  v4,  v5,  v6,  v7,  v8,  v9,  v10, v11,
                                v12, v13, v14, v15, v16, v17, v18, v19, v20, v21, v22};
    SetFightScore(nGrade, values);
}

bool GameManager::HandleSceneCaculate(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "副本结算RecMsg MSG_CG_SCENECACULATE\n");
    vx::net::MsgReader reader(pCmd, nLen);
    // Entry i is the message offset of the i-th value for SetSorce, so the table turns the message
    // order into the page order: value 0 comes from byte 15 and value 2 from byte 7. Offset 35 is
    // absent because it holds the result. Reordering the table changes which number appears where,
    // without any read failing.
    static const size_t kValueOffsets[22] = {15, 19, 7,  43, 55, 59,  67,  75,  83,  91,  99,
                                             107, 63, 71, 79, 87, 95, 103, 51, 111, 115, 119};
    const int32_t nResult = reader.I32(35);
    int32_t values[22];
    for (int i = 0; i < 22; ++i) {
        values[i] = reader.I32(kValueOffsets[i]);
    }
    const int32_t nCards = reader.I32(123);
    // The count comes from the message and is forced into 0 to kCardCount before it is used as a
    // size. A count of 12 shows 8 cards and needs 8 * 145 = 1160 bytes from offset 1457, so 2617
    // in total; a count of -1 shows none. Has() is asked before any page is touched, so a short
    // card list changes nothing.
    const int nShown = nCards < 0 ? 0 : (nCards > CSorcePage::kCardCount ? CSorcePage::kCardCount : nCards);
    if (!reader.Ok() || !reader.Has(1457, static_cast<size_t>(nShown) * 145)) {
        BadMessage("MSG_CG_SCENECACULATE", nLen);
        return false;
    }
    if (!m_pMainPlayer || !m_pCurScene) {
        return false;
    }
    // A result of 0 is a defeat: the fail page opens and the player and scene are not frozen by
    // this handler. For any other result both are stopped first, and -1 ends there without a score
    // page.
    if (nResult == 0) {
        CFailPage* pFail = FailPage(m_pInterface);
        if (pFail && !pFail->IsVisible()) {
            pFail->Open(true);
        }
        return true;
    }
    m_pMainPlayer->BeginCannotMove(-1);
    m_pCurScene->Sleep(0xFFFFFFFFu);
    if (nResult == -1) {
        return true;
    }
    CSorcePage* pPage = SorcePage(m_pInterface);
    if (pPage) {
        pPage->SetRewardByMsg(pCmd, nLen);
        // Only the low byte of the result is passed on as the grade, so a result of 3 gives grade
        // 3.
        pPage->SetSorce(static_cast<char>(nResult & 0xFF), values, 22);
    }
    for (int i = 0; i < nShown; ++i) {
        ReadCard(reader, 1457 + static_cast<size_t>(i) * 145, pPage, i);
    }
    // The end of the scene is marked in two places, on the overlay and on the player, and both are
    // set before OnBattleWin runs. The overlay may be missing; the player was tested above.
    if (CEssentialInformation* pOverlay = m_pInterface ? m_pInterface->GetEssentialInformation() : nullptr) {
        pOverlay->m_nSceneOver = 1;
    }
    m_pMainPlayer->m_nSceneOver = 1;
    m_pMainPlayer->OnBattleWin(m_pCurScene->GetSceneID());
    return true;
}

bool GameManager::HandleUpdateLottery(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_UPDATE_LOTTERY\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nCards = reader.I32(6);
    // The card draw holds eight cards; later ones are not shown.
    const int nShown = nCards < 0 ? 0 : (nCards > CSorcePage::kCardCount ? CSorcePage::kCardCount : nCards);
    // The same bound as in HandleSceneCaculate, with the records starting at 10: eight cards need
    // 10 + 1160 = 1170 bytes.
    if (!reader.Ok() || !reader.Has(10, static_cast<size_t>(nShown) * 145)) {
        BadMessage("MSG_CG_UPDATE_LOTTERY", nLen);
        return false;
    }
    CSorcePage* pPage = SorcePage(m_pInterface);
    for (int i = 0; i < nShown; ++i) {
        ReadCard(reader, 10 + static_cast<size_t>(i) * 145, pPage, i);
    }
    // The cards are filled in before the page opens. The draw counter is reset only on opening, so
    // an update that arrives while the page is visible changes the cards but not the count of
    // draws.
    if (pPage && !pPage->IsVisible()) {
        pPage->Open(true);
        pPage->m_nDrawCounter = 0;
    }
    return true;
}

bool GameManager::HandleGetLotteryItem(Cmd::t_NullCmd* pCmd, int nLen)
{
    (void)pCmd;
    (void)nLen;
    vx::console::OutputEx(10, "MSG_CG_GETLOTTERYITEM\n");
    return true;
}

bool GameManager::HandleDropGoodsInRegion(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_DROPGOODSINREGION\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const uint32_t dwInstance = reader.U32(6);
    const float x = ReadF32(reader, 10);
    float y = ReadF32(reader, 14);
    // The text takes the rest of the message behind offset 22. The size is compared first because
    // the subtraction is unsigned and would wrap to a huge length for a shorter message.
    const std::string strJson = reader.Text(22, reader.Size() > 22 ? reader.Size() - 22 : 0);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_DROPGOODSINREGION", nLen);
        return false;
    }
    // Goods belong to one scene object, so a drop for another instance is refused even in a scene
    // with the same id.
    if (!m_pCurScene || m_pCurScene->GetSceneObjectID() != dwInstance) {
        return false;
    }
    // Goods do not lie lower than -3.5: a drop at -5 is raised to -3.5, one at -2 stays where it
    // is.
    if (y < -3.5f) {
        y = -3.5f;
    }
    return m_pCurScene->CreateGoods(strJson.c_str(), x, y) != nullptr;
}

bool GameManager::HandlePickUpGoodsInRegion(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_PICKUPGOODSINREGION\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const std::string strJson = reader.Text(138, reader.Size() > 138 ? reader.Size() - 138 : 0);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_PICKUPGOODSINREGION", nLen);
        return false;
    }
    if (!m_pCurScene || !m_pMainPlayer) {
        return false;
    }
    // The goods are handed to the player as text and collect there until
    // HandleDeleteAllDropUpGoods clears them.
    m_pMainPlayer->AddGoods2PickUP(strJson.c_str());
    return true;
}

bool GameManager::HandleDeleteAllDropUpGoods(Cmd::t_NullCmd* pCmd, int nLen)
{
    (void)pCmd;
    (void)nLen;
    vx::console::OutputEx(10, "MSG_CG_DELETEALLDROPUPGOODS\n");
    if (!m_pCurScene || !m_pMainPlayer) {
        return false;
    }
    m_pMainPlayer->CleanupPickUPGoods();
    return true;
}

bool GameManager::HandleSceneFightTimeOut(Cmd::t_NullCmd* pCmd, int nLen)
{
    (void)pCmd;
    (void)nLen;
    vx::console::OutputEx(10, "MSG_SCENE_FIGHT_TIMEOUT\n");
    CFailPage* pFail = FailPage(m_pInterface);
    if (pFail && !pFail->IsVisible()) {
        pFail->Open(true);
    }
    return true;
}

bool GameManager::HandleStartRecountingDown(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_START_RECOUNTINGDOWN\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nSeconds = reader.I32(6);
    const int32_t nMax = reader.I32(10);
    const int32_t nTarget = reader.I32(14);
    if (!reader.Ok()) {
        BadMessage("MSG_START_RECOUNTINGDOWN", nLen);
        return false;
    }
    CEssentialInformation* pOverlay = m_pInterface ? m_pInterface->GetEssentialInformation() : nullptr;
    if (!pOverlay) {
        return false;
    }
    // With both numbers at 0 the output info is left as it was, so a message can restart the clock
    // alone.
    if (nTarget != 0 || nMax != 0) {
        pOverlay->SetSceneOutputInfo(nTarget, nMax);
    }
    // Seconds become milliseconds in 64 bits, because the product can exceed an int. 90 seconds
    // give 90000; 3,000,000 seconds would give 3,000,000,000 and are capped at 0x7FFFFFFF.
    const int64_t nMillis = static_cast<int64_t>(nSeconds) * 1000;
    pOverlay->SetBasicExerciseTime(nMillis > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(nMillis));
    return true;
}

bool GameManager::HandleReFreshRecountingDown(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_REFRESH_RECOUNTINGDOWN\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t nProgress = reader.I32(6);
    const int32_t nMax = reader.I32(10);
    const uint32_t dwCurrent = reader.U32(14);
    if (!reader.Ok()) {
        BadMessage("MSG_REFRESH_RECOUNTINGDOWN", nLen);
        return false;
    }
    CEssentialInformation* pOverlay = m_pInterface ? m_pInterface->GetEssentialInformation() : nullptr;
    if (pOverlay) {
        pOverlay->UpDateSceneInfo(dwCurrent, nProgress, nMax);
    }
    return pOverlay != nullptr;
}

bool GameManager::HandleLimitKillOver(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_GET_GIFT\n");
    vx::net::MsgReader reader(pCmd, nLen);
    const int32_t n1 = reader.I32(10);
    const int32_t n2 = reader.I32(14);
    const int32_t n3 = reader.I32(18);
    if (!reader.Ok()) {
        BadMessage("MSG_CG_GET_GIFT", nLen);
        return false;
    }
    CLimitKillOver* pPage = m_pInterface ? m_pInterface->GetLimitKillOverPage() : nullptr;
    if (pPage) {
        pPage->Open(n1, n2, n3);
    }
    return pPage != nullptr;
}

bool GameManager::HandleSceneSweepReward(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_MOPUP_RES\n");
    CSceneSweepRewardPage* pReward = m_pInterface ? m_pInterface->GetSceneSweepRewardPage() : nullptr;
    // InitData reads the raw message itself and must return 1. It runs before any page is closed
    // or opened, so a message it rejects leaves the sweep page as it is.
    if (!pReward || pReward->InitData(pCmd, nLen) != 1) {
        return false;
    }
    // m_pInterface needs no second test, since pReward could not be set without it. The sweep page
    // is closed before the reward page opens, so the two are not shown on top of each other.
    CSceneSweepPage* pSweep = m_pInterface->GetSceneSweepPage();
    if (pSweep && pSweep->IsVisible()) {
        pSweep->Close();
    }
    pReward->Open();
    return true;
}
