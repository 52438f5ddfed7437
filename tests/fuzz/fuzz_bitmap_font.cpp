// Bitmap font files (XML glyph table naming a glyph sheet) read from a file;
// text is laid out and drawn with the font in the headless GL context.

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "vxUI/vxFont.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::OpenView();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::Put("font/input.xml", data, size);
    vx::ui::TypeFont* font = new vx::ui::TypeFont();
    if (font->CreateFont(path.c_str())) {
        static const char kText[] = "Veil 0123 \xE7\xA1\xAE\xE5\xAE\x9A\n\xE5\x8F\x96\xE6\xB6\x88 ~!";
        font->BeginRenderText();
        font->RenderText(10.0f, 300.0f, kText, 0xFFFFFFFFu, 1.0f);
        font->RenderText(10.0f, 200.0f, kText, 0xFF00FF00u, 2.5f);
        font->EndRenderText();
        font->GetWidthFromString(kText);
        std::vector<std::string> lines;
        font->SplitText(kText, 60.0f, lines, 1.0f);
    }
    font->Destroy();
    delete font;
    fuzz::EndFrame();
    return 0;
}
