#pragma once
// Root of everything that lives in a scene. Objects form a tree keyed by kind
// and id; the parent's update walk runs each child's AI and parks the children
// deleted since, with their children and script, in a pool from which objects
// of the same kind are taken again. Each object may run a Lua script whose
// global "this" is the object. Main thread only.

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>

#include "km/km.h"
#include "scene/NodePool.h"

class CMainCamera;
class CToLuaScript;
struct lua_State;
namespace vx {
namespace math {
class Frustum;
}
}  // namespace vx

enum E_GAMEOBJECT_TYPE {
    TYPE_SCENE = 0,
    TYPE_PLAYER = 1,
    TYPE_MONSTER = 2,
    TYPE_EFFECT = 3,
    TYPE_GOODS = 4,
    TYPE_CAMERA = 10,
    TYPE_SKILL = 20,
    TYPE_BUFFER = 30,
    TYPE_KNOWEN = 256,
};

struct tagGameObjectProperty {
    int32_t nType = TYPE_KNOWEN;
    uint32_t dwID = 0;
    char szName[64] = {};
    float fPosX = 0.0f;
    float fPosY = 0.0f;
    float fPosZ = 0.0f;
    float fDir = 0.0f;
};

class CGameObject {
public:
    // Children by 64-bit id and in drawing order; their nodes are pooled.
    using ChildMap = PooledMap<uint64_t, CGameObject*>;
    using ChildList = PooledList<CGameObject*>;

    CGameObject();
    virtual ~CGameObject();
    CGameObject(const CGameObject&) = delete;
    CGameObject& operator=(const CGameObject&) = delete;

    // ---- Script hooks and calls (0 without a script) ----
    virtual int ScriptStart();
    virtual int ScriptUpdate();
    virtual int ScriptDeadEffect();
    virtual int ScriptOnHurt();
    virtual int ScriptStandUp();
    virtual int ExecuteFunc(const char* pszName, int n);
    virtual float ExecuteFunc(const char* pszName, int n1, int n2);
    virtual int ExcuteScriptFunction(const char* pszName);
    virtual int ExcuteScriptFunction(const char* pszName, int n);
    virtual int ExcuteScriptFunction(const char* pszName, int n1, int n2, int n3);
    virtual int ExcuteScriptFunction(const char* pszName, const char* psz);
    virtual int ExcuteScriptFunction(const char* pszName, const char* psz1, const char* psz2);
    virtual int ExcuteScriptFunction(const char* pszName, const char* psz, int n);
    virtual int ExcuteScriptFunction(const char* pszName, const char* psz1, const char* psz2, const char* psz3,
                                     const char* psz4);

    // ---- Tree and walks ----
    virtual int FindChildObject(CGameObject* pObject);
    virtual void AI(CMainCamera* pCamera, vx::math::Frustum* pFrustum);
    virtual void ReLoadScript();
    virtual void Display(CMainCamera* pCamera, vx::math::Frustum* pFrustum);
    virtual void DisplayforWindows(const kmMat4* pView, const kmMat4* pProjection, const kmMat4* pModel, int nFlag);
    virtual void Display2DContent();
    virtual void DisplayBloodText();
    virtual int GetObjectNum() { return static_cast<int>(m_mapChild.size()); }
    virtual void DeleteChildObject(CGameObject* pObject);
    virtual void DeleteAllChildObject(CGameObject* pExcept);
    virtual void PutAllChildObjectToGarbage();
    virtual uint32_t GetScriptAIRunTimeLength();
    virtual int DispatchMsg(int, int, int) { return 1; }
    virtual void SetUpdateScriptTimeElapse(uint16_t wMillis) { m_wUpdateScriptElapse = wMillis; }
    virtual uint16_t GetUpdateScriptTimeElapse() { return m_wUpdateScriptElapse; }
    virtual void EnableAutoCalZ(bool bOn) { m_bAutoCalZ = bOn; }
    virtual bool IsAutoCalZ() { return m_bAutoCalZ; }
    virtual uint32_t AutoGetObjectID();
    virtual void DeleteChildObject(int nType, uint32_t dwID);
    virtual void StartScript(const char* pszPath, bool bCallStart);
    virtual CGameObject* IsThisObject(int nType, uint32_t dwID);
    virtual CGameObject* FindChildObject(int nType, uint32_t dwID);
    virtual void AddObject(CGameObject* pChild);
    virtual void Reset();
    virtual int Sleep(uint32_t dwMillis);
    virtual bool IsSleep() { return m_bSleep; }

    // ---- Position and direction ----
    virtual float GetPosX() { return m_property.fPosX; }
    virtual float GetPosZ() { return m_property.fPosZ; }
    virtual void SetPosY(float y) { m_property.fPosY = y; }
    virtual float GetPosY() { return m_property.fPosY; }
    virtual void SetPosX(float x) { m_property.fPosX = x; }
    virtual void SetPosZ(float z) { m_property.fPosZ = z; }
    virtual void SetPosXY(float x, float y);
    // As SetPosXY, except for a monster fixed in place.
    virtual void SetPosXYFix(float x, float y);
    virtual void SetPosXZ(float x, float z);
    virtual void SetPosXYZ(float x, float y, float z);
    virtual float GetDir() { return m_property.fDir; }
    virtual void SetDir(float fRadians) { m_property.fDir = fRadians; }
    // Degrees through the game's pi (3.1415925), in double precision.
    virtual float GetDirAngle() { return static_cast<float>(m_property.fDir * 180.0 / 3.1415925); }
    virtual void SetDirAngle(float fDegrees) { m_property.fDir = static_cast<float>(fDegrees * 3.1415925 / 180.0); }

    // ---- Plain members ----
    tagGameObjectProperty* GetGameObjectProperty() { return &m_property; }
    uint64_t Get64ID() const { return MakeKey(m_property.nType, m_property.dwID); }
    static uint64_t MakeKey(int nType, uint32_t dwID)
    {
        return (static_cast<uint64_t>(static_cast<uint32_t>(nType)) << 32) | dwID;
    }
    // The game picks an object's class by its kind: a kind the object's class
    // does not have is refused (logged), and the kind stays.
    void SetType(int nType);
    // SetType for scripts: the kind is the game's; any change is refused.
    void SetTypeFromScript(int nType);
    // True when the object is of the class the kind names (CScene, CPlayer,
    // CMonster, CEffect, CGoods, CSkill, CBuffer; none for the camera's kind);
    // any object for other kinds.
    bool HasClassOfKind(int nType) const;
    int GetType() const { return m_property.nType; }
    uint32_t GetID() const { return m_property.dwID; }
    void SetID(uint32_t dwID) { m_property.dwID = dwID; }
    const char* GetName() const { return m_property.szName; }
    // Longer names are cut to at most 63 bytes, on a UTF-8 character boundary.
    void SetName(const char* pszName);
    bool IsDelete() const { return m_bDelete; }
    void Delete() { m_bDelete = true; }
    CGameObject* GetParent() const { return m_pParent; }
    void SetParent(CGameObject* pParent) { m_pParent = pParent; }
    int GetChildNumber() const { return static_cast<int>(m_mapChild.size()); }
    CGameObject* GetChildObjectByTypeId(int nType, uint32_t dwID);
    const ChildMap& GetChildMap() const { return m_mapChild; }
    // Children in the order they were added (sorted by z before 2D drawing).
    const ChildList& GetChildList() const { return m_listDraw; }
    // Gives a child back to the caller without deleting or parking it.
    void DetachObject(CGameObject* pChild);
    uint32_t GetAddTime() const { return m_dwAddTime; }
    void UpdateAddTime();
    CToLuaScript* GetLuaScript() const { return m_pScript; }
    // Puts a script in place without parking or freeing the one there.
    void SetLuaScript(CToLuaScript* pScript) { m_pScript = pScript; }
    // Runs a chunk in the object's script; nothing without one.
    void ExecuteString(const char* pszText);
    bool GetCanUpdate() const { return m_bCanUpdate; }
    void SetCanUpdate(bool bOn) { m_bCanUpdate = bOn; }
    uint32_t GetLastScriptUpdateTime() const { return m_dwLastScriptUpdate; }

    static int GetClientInCreaseID();
    static CGameObject* FindFromGarbage(int nType);
    // Parked objects of the kind.
    static size_t GetGarbageCount(int nType);
    uint32_t GetSleepLength() const { return m_dwSleepLength; }
    static CGameObject* FindSkillFromGarbage(int nSkillID);
    // Facing angle in radians from point 1 to point 2 (0 faces +y).
    static float GetDestDir(float x1, float y1, float x2, float y2);
    // GetDestDir for scripts (the object itself is not used).
    float CalculateDestDirByPos(float x1, float y1, float x2, float y2) { return GetDestDir(x1, y1, x2, y2); }
    // A relative ".lua" path inside one of the game's script folders, without "..".
    static bool IsGameScriptPath(const char* pszPath);
    // DeleteChildObject for scripts: the child is only marked, and its parent's
    // walk parks it at the end (a script may run in it or keep a reference).
    void DeleteChildObjectFromScript(uint32_t nType, uint32_t dwID);

    static int m_scenePlayerNum;
    static bool m_ismainplayerrender;

protected:
    // Removes a child from the draw list (first occurrence).
    void RemoveFromDrawList(CGameObject* pChild);
    // Sets the Lua global "this" to the object as its bound class.
    void SetScriptThis();
    // Frees a deleted monster's cells in the walkability grid.
    static void FreeMonsterBlock(CGameObject* pObject);

    CGameObject* m_pParent = nullptr;
    ChildMap m_mapChild;
    ChildList m_listDraw;
    uint32_t m_dwAddTime = 0;
    CToLuaScript* m_pScript = nullptr;
    tagGameObjectProperty m_property;
    bool m_bDelete = false;
    bool m_bSleep = false;
    uint32_t m_dwSleepStart = 0;
    uint32_t m_dwSleepLength = 0;
    uint32_t m_dwScriptStartTime = 0;
    bool m_bCanUpdate = true;
    uint32_t m_dwLastScriptUpdate = 0;
    bool m_bAutoCalZ = true;
    uint16_t m_wUpdateScriptElapse = 100;
    // True while this object's child walk runs (deletions then wait for it).
    bool m_bWalking = false;
    // Counts the children taken out by DetachObject (the walk re-finds its place).
    uint32_t m_nDetached = 0;

    friend void AddToGarbage(CGameObject* pObject);
};

extern int g_clientIncreaseID;
// Game objects alive (parked ones included).
extern int g_curGameObjectNum;
extern CGameObject::ChildList& g_listDeleteObject;

// Parks the object, its script and its children in the pool.
void AddToGarbage(CGameObject* pObject);
// Frees parked objects: all of them, or all but the first 49 buffers, 49 goods
// and 99 effects.
void CleanObjGarbage(bool bAll);
