// Layout templates: the input is a page's XML. The page is built, drawn,
// touched at its own and at each control's centre (in normal and edit mode),
// sent keys and keyboard text, drawn again and destroyed.

#include <tinyxml2.h>

#include <cmath>

#include "FuzzSupport.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxResource/vxResource.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxDialog.h"

namespace {

// One touch from down to up at a design point (y up); the window shows the
// design space 1:1, so the view point is (x, 640 - y).
void Tap(vx::ui::Dialog* page, float x, float y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    cc::CCTouch* touch = new cc::CCTouch();
    touch->setTouchInfo(0, x, 640.0f - y);
    page->TouchBegan(touch, nullptr);
    touch->setTouchInfo(0, x + 7.0f, 640.0f - y - 5.0f);
    page->TouchMoved(touch, nullptr);
    page->TouchEnded(touch, nullptr);
    touch->setTouchInfo(0, x, 640.0f - y);
    page->TouchBegan(touch, nullptr);
    page->TouchCancelled(touch, nullptr);
    touch->release();
}

void TapAll(vx::ui::Dialog* page)
{
    RECTF rc;
    page->GetRect(&rc);
    Tap(page, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    // The list may change while touched: walk it by index.
    for (size_t i = 0; i < page->m_listControl.size() && i < 32; ++i) {
        page->m_listControl[i]->GetRect(&rc);
        Tap(page, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        Tap(page, rc.left + 1, rc.bottom - 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::OpenView();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzz::Text(data, size);
    tinyxml2::XMLDocument doc;
    if (!vx::resource::OpenXMLDocumentFromText(text.c_str(), &doc) || !doc.RootElement())
        return 0;

    vx::ui::Dialog* page = new vx::ui::Dialog();
    page->Create(doc.RootElement());
    page->Render();
    TapAll(page);

    static const unsigned int kKeys[] = {vx::ui::VK_LEFT_ARROW, vx::ui::VK_UP_ARROW, vx::ui::VK_RIGHT_ARROW,
                                         vx::ui::VK_DOWN_ARROW, 8, 9, 13, 27, 65};
    for (unsigned int key : kKeys) {
        page->OnKeyDown(key);
        page->OnKeyUp(key);
    }
    page->OnMouseWheel(120);
    page->OnMouseWheel(-120);
    static const char kTyped[] = "Az9 \xE4\xBD\xA0<C FF0000>";
    page->OnInputingResult(kTyped, static_cast<int>(sizeof(kTyped) - 1));
    page->OnDeleteBackward();
    page->GetContentText();
    page->HandleInput();
    page->Render();

    page->EditMode(true);
    TapAll(page);
    page->EditMode(false);
    page->Render();

    page->Destroy();
    delete page;
    fuzz::EndFrame();
    return 0;
}
