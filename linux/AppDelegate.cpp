#include "AppDelegate.h"

#include "CCDirector.h"
#include "layers_scenes/CCLayer.h"
#include "layers_scenes/CCScene.h"
#include "platform/CCCommon.h"
#include "platform/linux/CCEGLView.h"

AppDelegate::AppDelegate() {}

AppDelegate::~AppDelegate() {}

bool AppDelegate::applicationDidFinishLaunching() {
    cc::CCDirector* director = cc::CCDirector::sharedDirector();
    cc::CCEGLView* view = cc::CCEGLView::sharedOpenGLView();
    if (!view) {
        cc::CCLog("no OpenGL view: start-up stopped");
        return false;
    }
    director->setOpenGLView(view);

    // Exact fit only where the screen has the design size itself; elsewhere the
    // whole design area is shown with bars.
    const cc::CCSize frame = view->getFrameSize();
    const bool listed = frame.width == kDesignWidth && frame.height == kDesignHeight;
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                  listed ? cc::kResolutionExactFit : cc::kResolutionShowAll);

    director->setDisplayStats(true);
    director->setAnimationInterval(1.0 / 30);

    // The scene's only child: a base layer taking touches and keys, drawing nothing.
    cc::CCScene* scene = cc::CCScene::create();
    cc::CCLayer* layer = cc::CCLayer::create();
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    scene->addChild(layer);

    director->runWithScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    cc::CCDirector::sharedDirector()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    cc::CCDirector::sharedDirector()->startAnimation();
}
