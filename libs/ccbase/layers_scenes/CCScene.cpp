/*
 * Builds the root node of a scene, taking its size from the director once, in init.
 */
#include "layers_scenes/CCScene.h"

#include "CCDirector.h"

namespace cc {

CCScene::CCScene() {
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCScene::~CCScene() {}

CCScene* CCScene::create() {
    CCScene* scene = new CCScene();
    scene->init();
    // The pool now holds the creating reference; whoever keeps the scene must retain it.
    scene->autorelease();
    return scene;
}

bool CCScene::init() {
    setContentSize(CCDirector::sharedDirector()->getWinSize());
    return true;
}

}  // namespace cc
