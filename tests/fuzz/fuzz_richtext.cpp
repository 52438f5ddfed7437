// Rich text from players and the server: the input (UTF-8) is laid out and
// drawn in a rich-text box as markup, its links touched; then the same text
// escaped as player text must lay out without any tag taking effect.

#include <tinyxml2.h>

#include <cstdlib>

#include "FuzzSupport.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxUI/vxRichText.h"
#include "vxUI/vxTextEx.h"

namespace {

vx::ui::TextEx* g_box = nullptr;

void TouchLinks()
{
    const vx::ui::RichText* layout = g_box->GetRichText();
    int n = 0;
    for (const vx::ui::RichText::tagAnchor* a = layout ? layout->GetAnchor() : nullptr; a && n < 8;
         a = a->next, ++n) {
        // Link segments are relative to the box's upper left corner (x right, y down).
        RECTF rc;
        g_box->GetRect(&rc);
        const float x = rc.left + static_cast<float>(a->x + a->xEnd) / 2;
        const float y = rc.bottom - static_cast<float>(a->y + a->yEnd) / 2;
        cc::CCTouch* touch = new cc::CCTouch();
        touch->setTouchInfo(0, x, 640.0f - y);
        g_box->TouchBegan(touch, nullptr);
        g_box->Render();
        g_box->TouchEnded(touch, nullptr);
        g_box->Render();
        g_box->IsOnLinkText();
        touch->release();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!fuzz::OpenView())
        return 0;
    tinyxml2::XMLDocument doc;
    doc.Parse("<TextEx id=\"1\" text=\"\" text-color=\"0xffffffff\" style=\"HWS_VISIBLE,\" rect=\"200,140,400,160\" "
              "image_rect=\"StaticNormal1\" imagesetID=\"1\" fontID=\"0\"/>");
    g_box = new vx::ui::TextEx();
    g_box->Create(doc.RootElement());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!g_box)
        return 0;
    const std::string text = fuzz::Text(data, size);
    g_box->SetText(text.c_str());
    g_box->Render();
    TouchLinks();

    // Cleared first: a text that does not convert keeps the layout before it.
    g_box->SetText("");
    const std::string escaped = vx::ui::EscapeRichText(text);
    g_box->SetText(escaped.c_str());
    g_box->Render();
    // Escaped player text opens no link.
    if (g_box->GetRichText() && g_box->GetRichText()->GetAnchor())
        std::abort();
    fuzz::EndFrame();
    return 0;
}
