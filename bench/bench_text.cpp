// Text layout per frame with the bundled 22-pixel font on the headless GLES2
// view: 2,000 characters of mixed Chinese and ASCII text, measured, wrapped
// into lines and laid out into glyph quads, then drawn page by page.
// "allocs" counts operator new calls per frame once the glyph cache is warm.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <GLES2/gl2.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "km/km.h"
#include "platform/linux/CCEGLView.h"
#include "shaders/ccGLStateCache.h"
#include "VeilPaths.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxFont.h"

namespace {


const int kParagraphs = 20;
const float kLineWidth = 420.0f;

// Twenty paragraphs of 100 characters each: Chinese UI words mixed with ASCII.
std::vector<std::string> sampleParagraphs()
{
    const char* const words[] = {"确定", "取消", " Level 12 ", "背包", "技能", " HP 3500/4200 ", "任务",
                                 "金币", " x99 ", "装备", "强化", "成功", "! ", "公会", "聊天", "世界 ",
                                 "OK ", "攻击", "防御", "生命"};
    std::vector<std::string> paragraphs;
    size_t w = 0;
    for (int p = 0; p < kParagraphs; ++p) {
        std::string text;
        int chars = 0;
        while (chars < 100) {
            const std::string word = words[w++ % (sizeof(words) / sizeof(words[0]))];
            // Count characters, not bytes: lead bytes only.
            int n = 0;
            for (unsigned char c : word)
                n += (c & 0xC0) != 0x80 ? 1 : 0;
            if (chars + n > 100)
                break;
            text += word;
            chars += n;
        }
        while (chars++ < 100)
            text += '.';
        paragraphs.push_back(text);
    }
    return paragraphs;
}

bool openView(benchmark::State& state)
{
    setenv("VEIL_ASSETS", (VEIL_SOURCE_DIR + "/assets").c_str(), 0);
    if (!bench::OpenHeadlessView(state))
        return false;
    cc::ccGLInvalidateStateCache();
    glViewport(0, 0, 960, 640);
    bench::LoadOrtho(960, 640);
    return true;
}

vx::ui::TypeFont* bundledFont(benchmark::State& state)
{
    static vx::ui::TypeFont* font = nullptr;
    if (font)
        return font;
    if (!openView(state))
        return nullptr;
    font = new vx::ui::TypeFont();
    if (!font->CreateFont("font/font_22.xml") || !font->IsExistCharacter(0x786E)) {
        state.SkipWithError("font/font_22.xml missing: build the veil_assets target");
        return nullptr;
    }
    return font;
}

// One frame: measure every paragraph, wrap it, lay the lines out, draw.
void frame(vx::ui::TypeFont* font, const std::vector<std::string>& paragraphs, std::vector<std::string>& lines,
           bool wrap)
{
    font->BeginRenderText();
    float y = 620.0f;
    for (const std::string& text : paragraphs) {
        benchmark::DoNotOptimize(font->GetWidthFromString(text.c_str()));
        if (wrap) {
            lines.clear();
            font->SplitText(text.c_str(), kLineWidth, lines, 1.0f);
            for (const std::string& line : lines) {
                font->RenderText(10.0f, y, line.c_str(), 0xFFFFFFFF, 1.0f);
                y = y < 30.0f ? 620.0f : y - 24.0f;
            }
        } else {
            font->RenderTextEx(10.0f, y, text.c_str(), 0xFFFFFFFF, 1.0f);
            y = y < 30.0f ? 620.0f : y - 24.0f;
        }
    }
    font->EndRenderText();
}

// The brief's frame: measure + wrap + quads for 2,000 characters.
void BM_TextMeasureWrapLayout(benchmark::State& state)
{
    vx::ui::TypeFont* font = bundledFont(state);
    if (!font)
        return;
    const std::vector<std::string> paragraphs = sampleParagraphs();
    std::vector<std::string> lines;
    lines.reserve(64);
    frame(font, paragraphs, lines, true);  // warm: glyphs cached, quad lists grown
    frame(font, paragraphs, lines, true);
    glFinish();
    const unsigned long before = bench::Allocations();
    for (auto _ : state)
        frame(font, paragraphs, lines, true);
    glFinish();
    bench::ReportAllocations(state, before);
    state.counters["chars"] = 2000;
}
BENCHMARK(BM_TextMeasureWrapLayout)->Unit(benchmark::kMicrosecond);

// The per-frame draw path of already wrapped text: measure + quads, no line strings built.
void BM_TextMeasureLayout(benchmark::State& state)
{
    vx::ui::TypeFont* font = bundledFont(state);
    if (!font)
        return;
    const std::vector<std::string> paragraphs = sampleParagraphs();
    std::vector<std::string> lines;
    frame(font, paragraphs, lines, false);
    frame(font, paragraphs, lines, false);
    glFinish();
    const unsigned long before = bench::Allocations();
    for (auto _ : state)
        frame(font, paragraphs, lines, false);
    glFinish();
    bench::ReportAllocations(state, before);
    state.counters["chars"] = 2000;
}
BENCHMARK(BM_TextMeasureLayout)->Unit(benchmark::kMicrosecond);

// The same frame including the GL work (llvmpipe rasterises the glyph quads).
void BM_TextMeasureWrapLayoutFinished(benchmark::State& state)
{
    vx::ui::TypeFont* font = bundledFont(state);
    if (!font)
        return;
    const std::vector<std::string> paragraphs = sampleParagraphs();
    std::vector<std::string> lines;
    lines.reserve(64);
    frame(font, paragraphs, lines, true);
    glFinish();
    for (auto _ : state) {
        frame(font, paragraphs, lines, true);
        glFinish();
    }
}
BENCHMARK(BM_TextMeasureWrapLayoutFinished)->Unit(benchmark::kMicrosecond);

}  // namespace
