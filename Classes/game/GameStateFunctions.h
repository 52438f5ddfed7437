#pragma once
// Script functions of the game state, the current scene, the data tables and
// the server requests (plain globals over the one game manager).

#include <cstdint>

#include "game/GameServices.h"

struct RECTF;
class CShape;
class CMonster;

// The quick-time-event target: kind 256 means none armed.
extern int g_qteDestType;
extern uint32_t g_qteDestID;
extern uint32_t g_lastQteTime;
constexpr int kNoQteTarget = 256;

void AutoDir(CShape* pShape);
// The AI script of a fighting general or a revived mercenary by its general's
// TYPE (temper): 1 calm, 2 strong, 3 primary care, 4 reckless, else the
// offline player's.
const char* GeneralAIScript(int nType);
void ReLiveMercenary(int nMonsterID);
int GetFightBeginScene(int nSceneID);
bool CheckVipFunction(int nRow, int& nNeedLevel);
bool CheckVipShowFunction(int nRow, int& nNeedLevel);
float GetYaoPinRecover(int nVipLevel);
int GetReliveInfo(int nRow, const char* pszColumn);
const char* QueryPropertyValue(const char* pszTable, int nRow, const char* pszColumn);
const char* QueryPropertyValue(const char* pszTable, const char* pszRow, const char* pszColumn);
int GetArticleBloodNum(int nMonsterRow);
bool GetHaveUn();
void CloseHpBar();
void SetGameBeginTime();
void ShiLianNextStage();
int GetFloorSatgeSize(int nFloor);
int GetFloorSatgeType(int nFloor, int nStage);
int GetFloorSatgeValue(int nFloor, int nStage);
int GetFloorSatgeMonsterNumber(int nFloor, int nStage);
int GetFloorSatgeMonsterObjectID(int nFloor, int nStage, int nIndex);
int GetFloorSatgeNpcNumber(int nFloor);
int GetFloorSatgeNpcObjectID(int nFloor, int nIndex);
int GetRoadCellIndex(int nSceneID, int nRoad, int nPlace);
int GetRoadCellNum(int nSceneID, int nRoad);
float GetHuntSceneOffsetX(int nSceneID);
float GetHuntSceneOffsetY(int nSceneID);
float GetHuntSceneCellSize(int nSceneID);
E_GAMESTATE GetGameState();
void SetFightSceneState(FIGHTSCENESTATE eState);
int GetGameTalkState();
void EnableCameraFollowPlayer(bool bFollow);
bool IsGetSignIn();
void SetGetSignIn(bool bSignIn);
void SetPlayerAppearCoordType(unsigned int dwType);
unsigned int GetPlayerAppearCoordType();
void ResetPlayerAppearCoordTyper();
void SetHuntBeastNum(int nCurrent, int nNeeded);
CMonster* GetMonsterByID(uint32_t dwID);
CPlayer* GetFightingGeneral();
void CreateMonsterByStage();
void StAAI(CShape* pShape);
void ResumeSkill();
void SetPlayerWingID(int nWingID);
bool positionInBlock(float x, float y);
bool CheckRectIntersection(RECTF a, RECTF b);
void PreLoadSound(const char* pszFile);
void UnLoadSound(const char* pszFile);
void PreLoadModel(int nModelID);
void UnLoadModel(int nModelID);
int GetVersionID();
int GetCurShowTaskState();
int GetCurMinimapTaskId();
int GetCurMinimapTaskState();
void SetChangeDir(bool bChange);
// Kept for scripts; they do nothing.
void ActiveHint();
void MyTest(int nValue);
void SetBlessGoods(const char* pszName, int nValue);
void SetReward(const char* pszValue);
void SetData();
void PrintModelInfo(int nModelID);
void PrintAllScriptName();
void PrintAllTexture();
void FinishQTESkill();

// Server requests.
void HireNow(int nPlayerID);
void PlayInheritSuccEffect(bool bMount, const char* pszUuid);
void RequestPlayerInfoByIdAndType(int nPlayerID, const char* pszName, int nType);
void Enter5V1PVPScene();
void RequestEnterHuntScene();
void SendGeneralSceneEnd(int nResult);
void RequestGuaJi(int nMonsterID);
void RequestMonsterData();
void OpenFightBossPage();
void CheckPunish();
void RequestEnterWorldBoss();
void PrayReward(int nValue1, int nValue2);
void SetPunish(int nSceneID, int nSeconds);
