/*
 * Wraps the GameManager singleton in a fresh scene, which then retains it.
 */
#include "HelloWorldScene.h"

#include "game/GameManager.h"
#include "layers_scenes/CCScene.h"

cc::CCScene* HelloWorld::scene()
{
    cc::CCScene* pScene = cc::CCScene::create();
    pScene->addChild(GameManager::GetInstance());
    return pScene;
}
