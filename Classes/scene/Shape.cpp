#include "scene/Shape.h"

#include "scene/Buffer.h"
#include "scene/Skill.h"

CShape::~CShape()
{
    for (CSkill* pSkill : m_listSkillCache) {
        delete pSkill;
    }
}

void CShape::LostHP(int nAmount, bool bCritical, int nValue, CShape* pSource, int nBloodKind)
{
    (void)bCritical;
    (void)nValue;
    (void)pSource;
    const uint32_t dwHP = GetHP();
    SetHP(nAmount <= 0 ? dwHP : (static_cast<uint32_t>(nAmount) >= dwHP ? 0 : dwHP - static_cast<uint32_t>(nAmount)));
    AddBloodText(nAmount, nBloodKind);
}

void CShape::AddBloodText(int nAmount, int nBloodKind)
{
    // A fixed window of the newest numbers: no growth once warm.
    if (m_vBloodText.capacity() < kMaxBloodText) {
        m_vBloodText.reserve(kMaxBloodText);
    }
    if (m_vBloodText.size() == kMaxBloodText) {
        m_vBloodText.erase(m_vBloodText.begin());
    }
    m_vBloodText.push_back({nAmount, nBloodKind});
}

CBuffer* CShape::AddBuffer(int nBufferID, uint32_t dwValue1, uint32_t dwValue2)
{
    CBuffer* pBuffer = static_cast<CBuffer*>(FindChildObject(TYPE_BUFFER, static_cast<uint32_t>(nBufferID)));
    if (!pBuffer) {
        CGameObject* pParked = FindFromGarbage(TYPE_BUFFER);
        pBuffer = pParked ? static_cast<CBuffer*>(pParked) : new CBuffer();
        pBuffer->SetID(static_cast<uint32_t>(nBufferID));
        AddObject(pBuffer);
    }
    pBuffer->m_dwLastTime = dwValue1;
    pBuffer->m_dwFixedValue = dwValue2;
    return pBuffer;
}

CBuffer* CShape::AddBufferEx(int nBufferID, float fHurtScale, uint32_t p1, uint32_t p2, uint32_t p3, uint32_t p4,
                             uint32_t p5, int nFlag)
{
    (void)nFlag;
    CBuffer* pBuffer = AddBuffer(nBufferID, 0, 0);
    pBuffer->m_fHurtScale = fHurtScale;
    const uint32_t params[5] = {p1, p2, p3, p4, p5};
    for (int i = 0; i < 5; ++i) {
        pBuffer->m_dwParam[i] = params[i];
    }
    return pBuffer;
}

std::vector<CBuffer*> CShape::GetBuffers() const
{
    std::vector<CBuffer*> list;
    for (CGameObject* pChild : m_listDraw) {
        if (pChild->GetType() == TYPE_BUFFER && !pChild->IsDelete()) {
            list.push_back(static_cast<CBuffer*>(pChild));
        }
    }
    return list;
}

void CShape::DeleteAllBuffer()
{
    for (CBuffer* pBuffer : GetBuffers()) {
        DetachObject(pBuffer);
        AddToGarbage(pBuffer);
    }
}

void CShape::AddEffect(int nEffectID, int nValue, int nAttachPoint)
{
    (void)nValue;
    (void)nAttachPoint;
    m_vEffect.push_back(nEffectID);
}

void CShape::UseSkill(int nSkillID, int nFlag)
{
    (void)nFlag;
    m_nCurSkillID = nSkillID;
}

void CShape::MoveOffset(float a, float b, float c, float d, bool bFlag, int nValue, float fValue)
{
    (void)bFlag;
    (void)nValue;
    (void)fValue;
    m_fMoveOffset[0] = a;
    m_fMoveOffset[1] = b;
    m_fMoveOffset[2] = c;
    m_fMoveOffset[3] = d;
    m_fMoveOffset[4] = 0.0f;
    m_bMoveOffsetLimited = false;
}

void CShape::MoveOffsetLimit(float a, float b, float c, float d, float fLimit)
{
    MoveOffset(a, b, c, d, true, -1, -1.0f);
    m_fMoveOffset[4] = fLimit;
    m_bMoveOffsetLimited = true;
}

void CShape::MoveStep(float x0, float y0, float x1, float y1, float fSpeed, bool bSkipSceneHook)
{
    (void)bSkipSceneHook;
    if (IsInCannotMove()) {
        return;
    }
    SetPosXY(x0, y0);
    m_vBeginPos = {x0, y0, 0.0f};
    m_vEndPos = {x1, y1, 0.0f};
    m_fXSpeed = fSpeed;
    m_bArrive = false;
}

void CShape::AutoMoveTo(float x, float y)
{
    m_vBeginPos = {GetPosX(), GetPosY(), 0.0f};
    m_vEndPos = {x, y, 0.0f};
    m_bArrive = false;
}

void CShape::PlayAction(const char* pszName, int nLoop)
{
    (void)nLoop;
    m_strAction = pszName ? pszName : "";
}

void CShape::PlayActionImmediately(const char* pszName, int nLoop, bool bFlag)
{
    (void)nLoop;
    (void)bFlag;
    m_strImmediateAction = pszName ? pszName : "";
    m_strAction = m_strImmediateAction;
}

void CShape::PlayActionImmediatelyEx(const char* pszName, int nLoop, int a, int b, bool bFlag)
{
    (void)a;
    (void)b;
    PlayActionImmediately(pszName, nLoop, bFlag);
}
