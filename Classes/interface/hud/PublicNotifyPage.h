#pragma once
// The public announcement marquee (page-table slot 62): announcements scroll
// from right to left through a clipped strip, one after another 100 pixels
// apart, each crossing the strip in 10 seconds. Drawn by the game frame
// (RenderNotify) in the town and fight states only, whatever the page's
// visibility; the queue survives hiding and scene changes.

#include <cstdint>
#include <deque>
#include <string>

#include "vxUI/vxDialog.h"

class CPublicNotifyPage : public vx::ui::Dialog {
public:
    struct PublicNotify {
        std::string strText;
        int32_t nValue = 1;
        // Left edge relative to the strip, and the text's rich-text width.
        float x = 0.0f;
        float fWidth = 0.0f;
    };

    void Render() override {}
    void HandleInput() override {}
    bool Create(const char* pszFile) override;
    void Open() override { ShowWindow(true); }
    void Close() override { ShowWindow(false); }

    // Queues the announcement at the strip's right edge, opens the page and
    // copies the text into the chat room. Nothing without font 0.
    void AddNotify(const PublicNotify* pNotify);
    // Scrolls and draws the queue; every frame.
    void RenderNotify();

    std::deque<PublicNotify> m_listNotify;

private:
    vx::ui::Window* m_pStrip = nullptr;
};

// Adds the text as one announcement.
void AddPublicNotify(const char* pszText);
