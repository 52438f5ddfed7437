#pragma once
// Base of every scene object: kind, id and position, the children it owns and
// the pool of parked objects that later objects of the same kind reuse.

#include <cstdint>
#include <string>
#include <vector>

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

class CToLuaScript;

struct tagGameObjectProperty {
    int nType = TYPE_KNOWEN;
    uint32_t dwID = 0;
    std::string strName;
    float fPosX = 0.0f;
    float fPosY = 0.0f;
    float fPosZ = 0.0f;
    float fDir = 0.0f;
};

class CGameObject {
public:
    CGameObject() = default;
    virtual ~CGameObject();
    CGameObject(const CGameObject&) = delete;
    CGameObject& operator=(const CGameObject&) = delete;

    tagGameObjectProperty* GetGameObjectProperty() { return &m_property; }
    virtual float GetPosX() { return m_property.fPosX; }
    virtual float GetPosY() { return m_property.fPosY; }
    virtual float GetPosZ() { return m_property.fPosZ; }
    virtual void SetPosX(float x) { m_property.fPosX = x; }
    virtual void SetPosY(float y) { m_property.fPosY = y; }
    virtual void SetPosZ(float z) { m_property.fPosZ = z; }
    virtual void SetPosXY(float x, float y)
    {
        SetPosX(x);
        SetPosY(y);
    }
    virtual float GetDir() { return m_property.fDir; }
    virtual void SetDir(float fDir) { m_property.fDir = fDir; }
    virtual float GetDirAngle() { return m_property.fDir * 57.29578f; }
    virtual void SetDirAngle(float fDegrees) { m_property.fDir = fDegrees * 0.017453292f; }

    void SetType(int nType) { m_property.nType = nType; }
    int GetType() const { return m_property.nType; }
    uint32_t GetID() const { return m_property.dwID; }
    void SetID(uint32_t dwID) { m_property.dwID = dwID; }
    const char* GetName() const { return m_property.strName.c_str(); }
    // Longer names are cut to 63 bytes.
    void SetName(const char* pszName);

    bool IsDelete() const { return m_bDelete; }
    void Delete() { m_bDelete = true; }
    virtual int Sleep(uint32_t dwMillis)
    {
        m_dwSleepLength = dwMillis;
        m_bSleep = dwMillis != 0;
        return 1;
    }
    bool IsSleep() const { return m_bSleep; }
    uint32_t GetSleepLength() const { return m_dwSleepLength; }

    // Calls a global function of the object's script; 0 without one. The
    // names asked for are kept, newest last, for the state readers.
    virtual int ExcuteScriptFunction(const char* pszName);
    virtual int ExcuteScriptFunction(const char* pszName, int n);
    // Runs a global of the object's script with one text; nothing without a script.
    void ExcuteScriptFunction(const char* pszFunc, const char* pszArg);
    const std::vector<std::string>& GetScriptCalls() const { return m_vScriptCalls; }
    // The object's own script host (not owned here); null when it has none.
    CToLuaScript* GetLuaScript() const { return m_pLuaScript; }
    void SetLuaScript(CToLuaScript* pScript) { m_pLuaScript = pScript; }

    // Takes ownership of the child.
    virtual void AddObject(CGameObject* pChild);
    // Gives the child back to the caller without deleting it.
    void DetachObject(CGameObject* pChild);
    // Removes the child and deletes it.
    virtual void DeleteChildObject(CGameObject* pChild);
    // The child of that kind and id (not one marked deleted); null when none.
    virtual CGameObject* FindChildObject(int nType, uint32_t dwID);
    const std::vector<CGameObject*>& GetChildList() const { return m_listChild; }
    CGameObject* GetParent() const { return m_pParent; }

    // A parked object of the kind, taken out of the pool; null when none.
    static CGameObject* FindFromGarbage(int nType);
    static size_t GetGarbageCount(int nType);

protected:
    tagGameObjectProperty m_property;
    std::vector<CGameObject*> m_listChild;
    CGameObject* m_pParent = nullptr;
    bool m_bDelete = false;
    bool m_bSleep = false;
    uint32_t m_dwSleepLength = 0;
    std::vector<std::string> m_vScriptCalls;
    CToLuaScript* m_pLuaScript = nullptr;

    friend void AddToGarbage(CGameObject* pObject);
};

// Parks the object (detached from its parent) in the pool.
void AddToGarbage(CGameObject* pObject);
// Frees every parked object.
void CleanObjGarbage(bool bAll);
