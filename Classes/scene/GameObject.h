#pragma once
// Base of every scene object: kind, id and position, and the children it owns.
// Only what the game frame walks is here so far.

#include <cstdint>
#include <string>
#include <vector>

enum E_GAMEOBJECT_TYPE {
    TYPE_NONE = 0,
    TYPE_PLAYER = 1,
    TYPE_MONSTER = 2,
    TYPE_EFFECT = 3,
    TYPE_SCENE = 4,
};

class CToLuaScript;

struct tagGameObjectProperty {
    int nType = TYPE_NONE;
    uint32_t dwID = 0;
    std::string strName;
    float fPosX = 0.0f;
    float fPosY = 0.0f;
    float fPosZ = 0.0f;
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
    virtual void SetPosX(float x) { m_property.fPosX = x; }
    virtual void SetPosY(float y) { m_property.fPosY = y; }

    // Takes ownership of the child.
    void AddObject(CGameObject* pChild);
    // Gives the child back to the caller without deleting it.
    void DetachObject(CGameObject* pChild);
    const std::vector<CGameObject*>& GetChildList() const { return m_listChild; }
    // The first child of that kind and id; null when none.
    CGameObject* FindChildObject(int nType, int nID) const;
    // The object's own script host (not owned here); null when it has none.
    CToLuaScript* GetLuaScript() const { return m_pLuaScript; }
    void SetLuaScript(CToLuaScript* pScript) { m_pLuaScript = pScript; }
    // Runs a global of the object's script with one text; nothing without a script.
    void ExcuteScriptFunction(const char* pszFunc, const char* pszArg);

protected:
    tagGameObjectProperty m_property;
    std::vector<CGameObject*> m_listChild;
    CToLuaScript* m_pLuaScript = nullptr;
};
