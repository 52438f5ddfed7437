// Image-only buttons carry their caption in their generated sample image: every
// entry of the caption list kept with the layouts, read back as pixels from the
// image the game loads, and the landing page's login button as drawn. Buttons
// the dialog draws itself carry their caption as layout text; the buttons of
// the landing, login, role and role-name pages as a player sees them.

#include <gtest/gtest.h>
#include <png.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <cstring>
#include <fstream>
#include <map>
#include <iterator>
#include <set>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "GameTestSupport.h"
#include "PageTap.h"
#include "interface/framework/Interface.h"
#include "interface/login/LoginEditBoxPage.h"
#include "interface/login/LoginPage.h"
#include "interface/login/MoorLandPage.h"
#include "interface/login/NewCreateRolePage.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "VeilPaths.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

struct CaptionEntry {
    std::string file;  // the image set (.xml) or the picture
    std::string icon;  // empty for a picture
    int width = 0;
    int height = 0;
    unsigned rgb = 0;
    bool clear = false;  // colour none
    std::string caption;
    int border = 0;       // border=PX: only a border, clear inside
    int clearBottom = 0;  // clear-bottom=ROWS: the lowest rows clear
    int captionRows = 0;  // caption-rows=ROWS: the caption centred in the top rows
    int arrow = 0;        // arrow=PCT: a rising arrow PCT per cent of the height
    int bars = -1;        // bars=N: four rising bars, N of them lit
    int alpha = 100;      // alpha=PCT: a picture that opaque
};

// A frame style line: its set, name, piece size, border and fill (none: transparent).
struct StyleEntry {
    std::string set;
    std::string name;
    int piece = 0;
    unsigned border = 0;
    bool clear = false;  // "none": nothing drawn
    bool filled = false;
    unsigned fill = 0;
};

std::vector<CaptionEntry> ReadCaptionList(std::vector<StyleEntry>* styles = nullptr)
{
    std::ifstream in(VEIL_SOURCE_DIR + "/assets/interface/960x640/captions.txt");
    std::vector<CaptionEntry> entries;
    std::string set;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        if (!(fields >> kind) || kind[0] == '#') {
            continue;
        }
        if (kind == "set") {
            fields >> set;
            continue;
        }
        if (kind == "style") {
            StyleEntry st;
            std::string border, fill;
            fields >> st.name >> st.piece >> border;
            st.set = set;
            st.clear = border == "none";
            st.border = st.clear ? 0 : static_cast<unsigned>(std::stoul(border, nullptr, 16));
            st.filled = !st.clear && static_cast<bool>(fields >> fill);
            st.fill = st.filled ? static_cast<unsigned>(std::stoul(fill, nullptr, 16)) : 0;
            if (styles) {
                styles->push_back(st);
            }
            continue;
        }
        CaptionEntry e;
        std::string name, colour;
        fields >> name >> e.width >> e.height >> colour;
        // "none": a transparent tile under its caption.
        e.clear = colour == "none";
        e.rgb = e.clear ? 0 : static_cast<unsigned>(std::stoul(colour, nullptr, 16));
        for (std::streampos at = fields.tellg(); at != std::streampos(-1); at = fields.tellg()) {
            std::string option;
            if (!(fields >> option) || option.find('=') == std::string::npos) {
                fields.clear();
                fields.seekg(at);
                break;
            }
            const int value = std::stoi(option.substr(option.find('=') + 1));
            if (option.compare(0, 7, "border=") == 0) {
                e.border = value;
            } else if (option.compare(0, 13, "caption-rows=") == 0) {
                e.captionRows = value;
            } else if (option.compare(0, 6, "arrow=") == 0) {
                e.arrow = value;
            } else if (option.compare(0, 5, "bars=") == 0) {
                e.bars = value;
            } else if (option.compare(0, 6, "alpha=") == 0) {
                e.alpha = value;
            } else {
                e.clearBottom = value;
            }
        }
        std::getline(fields, e.caption);
        e.caption.erase(0, e.caption.find_first_not_of(' '));
        if (kind == "icon") {
            e.file = set;
            e.icon = name;
        } else {
            e.file = name;
        }
        entries.push_back(e);
    }
    return entries;
}

struct Picture {
    unsigned width = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

bool ReadPicture(const std::string& name, Picture* out)
{
    const std::string path = cc::CCFileUtils::sharedFileUtils()->fullPathForFilename(name.c_str());
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0) {
        // JPEG pictures through the base layer's decoder, widened to RGBA.
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        cc::CCImage image;
        if (path.empty() || !image.initWithImageData(bytes.data(), static_cast<long>(bytes.size()),
                                                     cc::CCImage::kFmtJpg)) {
            return false;
        }
        const size_t n = static_cast<size_t>(image.getWidth()) * image.getHeight();
        const size_t step = image.hasAlpha() ? 4 : 3;
        out->width = image.getWidth();
        out->rgba.assign(n * 4, 255);
        for (size_t i = 0; i < n; ++i) {
            std::memcpy(&out->rgba[i * 4], image.getData() + i * step, 3);
        }
        return true;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (path.empty() || !png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    out->width = image.width;
    out->rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out->rgba.data(), 0, nullptr) != 0;
}

// The picture of the name, decoded once: the tiles of an image set share it.
const Picture* SharedPicture(const std::string& name)
{
    static std::map<std::string, Picture> decoded;
    auto it = decoded.find(name);
    if (it == decoded.end()) {
        Picture picture;
        if (!ReadPicture(name, &picture)) {
            return nullptr;
        }
        it = decoded.emplace(name, std::move(picture)).first;
    }
    return &it->second;
}

// The tile of the entry: its picture and where it sits in it.
const Picture* FindTile(const CaptionEntry& e, int* x, int* y)
{
    *x = 0;
    *y = 0;
    if (e.icon.empty()) {
        return SharedPicture(e.file);
    }
    const std::string path = cc::CCFileUtils::sharedFileUtils()->fullPathForFilename(e.file.c_str());
    tinyxml2::XMLDocument doc;
    if (path.empty() || doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
        return nullptr;
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement("ImageSet");
    const tinyxml2::XMLElement* icons = root ? root->FirstChildElement("Icon") : nullptr;
    for (const tinyxml2::XMLElement* i = icons ? icons->FirstChildElement("Image") : nullptr; i;
         i = i->NextSiblingElement("Image")) {
        if (e.icon == i->Attribute("name") && i->IntAttribute("width") == e.width &&
            i->IntAttribute("height") == e.height) {
            *x = i->IntAttribute("xpos");
            *y = i->IntAttribute("ypos");
            return SharedPicture(root->Attribute("imagefile"));
        }
    }
    return nullptr;
}

bool Near(const unsigned char* p, unsigned rgb, int tolerance)
{
    const int c[3] = {static_cast<int>(rgb >> 16) & 0xFF, static_cast<int>(rgb >> 8) & 0xFF,
                      static_cast<int>(rgb) & 0xFF};
    return std::abs(p[0] - c[0]) <= tolerance && std::abs(p[1] - c[1]) <= tolerance &&
           std::abs(p[2] - c[2]) <= tolerance;
}

bool Light(const unsigned char* p)
{
    return p[0] >= 200 && p[1] >= 200 && p[2] >= 200;
}

class ButtonCaptionTest : public GameTest {
};


}  // namespace

TEST_F(ButtonCaptionTest, EveryListedButtonImageCarriesItsCaptionInTheSampleFont)
{
    const std::vector<CaptionEntry> entries = ReadCaptionList();
    ASSERT_GE(entries.size(), 4u);
    vx::ui::TypeFont* font = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    ASSERT_NE(font, nullptr);
    for (const CaptionEntry& e : entries) {
        SCOPED_TRACE(e.file + " " + e.icon + " \"" + e.caption + "\"");
        int x0 = 0, y0 = 0;
        const Picture* found = FindTile(e, &x0, &y0);
        ASSERT_NE(found, nullptr) << "the generated image is found through the resource path";
        const Picture& picture = *found;
        // A picture of the source tree found first would be of another size.
        ASSERT_GE(picture.width, static_cast<unsigned>(x0 + e.width)) << "the picture holds the listed size";
        ASSERT_GE(picture.rgba.size() / 4 / picture.width, static_cast<size_t>(y0 + e.height))
            << "the picture holds the listed size";
        // Clear rows at the bottom; a border tile is its colour round a clear middle.
        for (int y = e.height - e.clearBottom; y < e.height; ++y) {
            EXPECT_EQ(picture.At(x0 + e.width / 2, y0 + y)[3], 0) << "clear row " << y;
        }
        const int shown = e.height - e.clearBottom;
        if (e.border > 0) {
            for (int x = 0; x < e.width; ++x) {
                EXPECT_TRUE(Near(picture.At(x0 + x, y0 + shown - 1), e.rgb, 8)) << "bottom edge at " << x;
            }
            for (int y = 0; y < shown; ++y) {
                EXPECT_TRUE(Near(picture.At(x0, y0 + y), e.rgb, 8)) << "left edge at " << y;
            }
            EXPECT_EQ(picture.At(x0 + e.border, y0 + e.border)[3], 0) << "clear inside the border";
            EXPECT_EQ(picture.At(x0 + e.width / 2, y0 + shown / 2)[3], 0) << "clear in the middle";
            EXPECT_TRUE(e.caption.empty());
            continue;
        }
        int fill = 0, light = 0;
        int left = e.width, right = -1, top = e.height, bottom = -1;
        for (int y = 0; y < shown; ++y) {
            for (int x = 0; x < e.width; ++x) {
                const unsigned char* p = picture.At(x0 + x, y0 + y);
                const bool bFill = Near(p, e.rgb, 8);
                fill += bFill;
                // Caption strokes: light, and not the tile's own colour (a light tile).
                if (Light(p) && !bFill) {
                    ++light;
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
            }
        }
        if (e.clear) {
            EXPECT_EQ(picture.At(x0, y0)[3], 0) << "a transparent tile";
        } else {
            EXPECT_NEAR(picture.At(x0, y0)[3], e.alpha * 255 / 100, 1) << "its opacity";
            EXPECT_GT(fill, e.width * shown / 2) << "the button's colour";
        }
        for (int x = 0; x < e.width && !e.clear; ++x) {
            EXPECT_TRUE(Near(picture.At(x0 + x, y0), e.rgb, 8)) << "top edge at " << x;
        }
        if (e.arrow > 0) {
            // A rising arrow: light, centred, about as tall as listed, its
            // head wider than its stem.
            ASSERT_GT(light, e.width * shown * e.arrow / 100 / 6) << "the arrow in the tile";
            EXPECT_NEAR((left + right) / 2.0, e.width / 2.0, 2.0);
            EXPECT_NEAR((top + bottom) / 2.0, shown / 2.0, 2.0);
            EXPECT_NEAR(bottom - top + 1, shown * e.arrow / 100.0, 3.0);
            const auto lightWidth = [&](int y) {
                int n = 0;
                for (int x = 0; x < e.width; ++x) n += Light(picture.At(x0 + x, y0 + y));
                return n;
            };
            EXPECT_GT(2 * lightWidth(top + (bottom - top) / 2), 3 * lightWidth(bottom - 1)) << "head over stem";
        }
        if (e.bars >= 0) {
            // Rising bars: the lit ones light columns, one run per bar, each
            // taller than the one before.
            std::vector<int> heights;
            bool inBar = false;
            for (int x = 0; x < e.width; ++x) {
                int h = 0;
                for (int y = 0; y < shown; ++y) h += Light(picture.At(x0 + x, y0 + y));
                if (h > 0 && !inBar) heights.push_back(h);
                if (h > 0) heights.back() = std::max(heights.back(), h);
                inBar = h > 0;
            }
            ASSERT_EQ(heights.size(), static_cast<size_t>(e.bars)) << "lit bars";
            for (size_t i = 1; i < heights.size(); ++i) EXPECT_GT(heights[i], heights[i - 1]) << "bar " << i;
            continue;
        }
        if (e.caption.empty()) {
            if (e.arrow == 0) {
                EXPECT_EQ(light, 0);
            }
            continue;
        }
        // A lone symbol such as "+" has few full strokes.
        const long characters = std::count_if(e.caption.begin(), e.caption.end(),
                                              [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; });
        // A lone mark such as ":" is two dots.
        const bool mark = e.caption.size() == 1 && std::ispunct(static_cast<unsigned char>(e.caption[0]));
        ASSERT_GT(light, mark ? 2 : characters == 1 ? 6 : 20) << "caption pixels in the button";
        // Centred, and about as wide as the sample font sets the caption
        // (smaller in a button too narrow for it, with two pixels kept on each
        // side; a lone symbol leaves more room beside its strokes than a word,
        // and a digit one is a single upright stroke).
        EXPECT_NEAR((left + right) / 2.0, e.width / 2.0, 4.0);
        const int rows = e.captionRows > 0 ? std::min(e.captionRows, shown) : shown;
        EXPECT_NEAR((top + bottom) / 2.0, rows / 2.0, 5.0);
        EXPECT_LT(bottom, rows) << "the caption within its rows";
        const float width = font->GetWidthFromString(e.caption.c_str());
        if (characters > 1) {
            EXPECT_GE(right - left + 1, std::min(width, e.width - 4.0f) * 0.8f);
        } else if (!mark) {
            // One glyph ("1", "✓") may be much narrower than its advance: it
            // stands at least 8 pixels tall, readable.
            EXPECT_GE(bottom - top + 1, 8);
            if (static_cast<unsigned char>(e.caption[0]) < 0x80) {
                // A digit or letter fills most of its advance ("1" is one stroke).
                EXPECT_GE(right - left + 1, std::min(width, e.width - 4.0f) * (e.caption == "1" ? 0.3f : 0.6f));
            }
        }
        EXPECT_LE(right - left + 1, std::min(width * 1.05f, e.width - 4.0f));
    }
}

// Every listed frame style: its nine pieces in the set, the edges in the border
// colour, the middle in the fill colour or transparent; a dialog's style also
// has the caption bar's nine.
TEST_F(ButtonCaptionTest, EveryListedFrameStyleHasItsNinePieces)
{
    std::vector<StyleEntry> styles;
    ReadCaptionList(&styles);
    ASSERT_GE(styles.size(), 2u);
    std::set<std::pair<std::string, std::string>> listed;
    for (const StyleEntry& st : styles) {
        SCOPED_TRACE(st.set + " " + st.name);
        EXPECT_TRUE(listed.insert({st.set, st.name}).second) << "a style is listed once in its set";
        const std::string path = cc::CCFileUtils::sharedFileUtils()->fullPathForFilename(st.set.c_str());
        tinyxml2::XMLDocument doc;
        ASSERT_FALSE(path.empty());
        ASSERT_EQ(doc.LoadFile(path.c_str()), tinyxml2::XML_SUCCESS);
        const tinyxml2::XMLElement* root = doc.FirstChildElement("ImageSet");
        ASSERT_NE(root, nullptr);
        const tinyxml2::XMLElement* group = root->FirstChildElement(st.name.c_str());
        ASSERT_NE(group, nullptr);
        const Picture* shared = SharedPicture(root->Attribute("imagefile"));
        ASSERT_NE(shared, nullptr);
        const Picture& picture = *shared;
        // Each piece is named for every kind of control that reads a style:
        // nine places, each under every look's name.
        std::set<std::pair<int, int>> places;
        std::set<std::string> names;
        for (const tinyxml2::XMLElement* i = group->FirstChildElement("Image"); i; i = i->NextSiblingElement("Image")) {
            const std::string name = i->Attribute("name");
            names.insert(name);
            places.insert({i->IntAttribute("xpos"), i->IntAttribute("ypos")});
            EXPECT_EQ(i->IntAttribute("width"), st.piece);
            const unsigned char* p = picture.At(i->IntAttribute("xpos") + st.piece / 2,
                                                i->IntAttribute("ypos") + st.piece / 2);
            if (st.clear) {
                EXPECT_EQ(p[3], 0) << name << ": a style that draws nothing";
            } else if (name.size() < 4 || name.compare(name.size() - 4, 4, "Fill") != 0) {
                EXPECT_TRUE(Near(p, st.border, 8) && p[3] == 255) << name;
            } else if (st.filled) {
                EXPECT_TRUE(Near(p, st.fill, 8) && p[3] == 255) << name;
            } else {
                EXPECT_EQ(p[3], 0) << name << ": an open middle";
            }
        }
        EXPECT_EQ(places.size(), 9u);
        for (const char* name : {"FrameFill", "FrameTopLeft", "FrameDisableBottomRight", "NormalLeft", "PushTop",
                                 "HoverRight", "DisableBottom", "CaptionFill", "SelectFill", "CursorFill"}) {
            EXPECT_TRUE(names.count(name)) << name;
        }
    }
}

// The landing page's login button as a player sees it: its dark red with the
// light caption strokes inside.
TEST_F(ButtonCaptionTest, TheLandingPageShowsTheLoginCaption)
{
    CMoorLandPage* page = m_pInterface->GetMoorLandPage();
    page->ControlsShow();
    page->BeginPopup();
    Tick(16);
    const RECTF rc = page->GetControl(1000)->m_rect;
    const std::vector<Rgba> pixels = ReadDesignRect(rc.left, rc.top, rc.right, rc.bottom);
    int red = 0, light = 0;
    for (const Rgba& p : pixels) {
        red += GLTestContext::colorIsNear(p, Rgba{128, 0, 0, 255}, 12);
        light += p.r >= 200 && p.g >= 200 && p.b >= 200;
    }
    EXPECT_GT(red, static_cast<int>(pixels.size() / 2));
    EXPECT_GT(light, 20) << "the caption";
    page->ShowWindow(false);
}

// Every button of the start-up pages a player meets without a caption drawn by
// the page reads as what it does: layout text for the dialog's own buttons,
// the caption in the icon for the buttons the page draws as an icon.
TEST_F(ButtonCaptionTest, StartUpPageButtonsShowTheirCaptions)
{
    struct Case {
        const char* page;
        std::function<vx::ui::Dialog*(CInterface*)> open;
        std::vector<unsigned int> buttons;
    };
    const Case cases[] = {
        // The channel log-out button.
        {"landing page",
         [](CInterface* ui) -> vx::ui::Dialog* {
             ui->GetMoorLandPage()->ControlsShow();
             return ui->GetMoorLandPage();
         },
         {1001}},
        // The register button.
        {"login page",
         [](CInterface* ui) -> vx::ui::Dialog* {
             ui->GetLoginPage()->ReShow();
             return ui->GetLoginPage();
         },
         {6001}},
        // The arrows towards either card (each shown while the other card is selected).
        {"role page",
         [](CInterface* ui) -> vx::ui::Dialog* {
             CNewCreateRolePage* page = ui->GetNewCreateRolePage();
             page->Open();
             page->GetControl(2000)->ShowWindow(true);
             page->GetControl(2001)->ShowWindow(true);
             return page;
         },
         {2000, 2001}},
        // Confirm, random name and cancel.
        {"role name page",
         [](CInterface* ui) -> vx::ui::Dialog* {
             ui->GetLoginEditBoxPage()->Open(0);
             return ui->GetLoginEditBoxPage();
         },
         {3000, 3001, 4001}},
    };
    for (const Case& c : cases) {
        vx::ui::Dialog* page = c.open(m_pInterface);
        page->ShowWindow(true);
        page->BeginPopup();
        Tick(16);
        for (unsigned int id : c.buttons) {
            SCOPED_TRACE(std::string(c.page) + " " + std::to_string(id));
            vx::ui::Window* button = page->GetControl(id);
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(button->IsVisible());
            const RECTF rc = button->m_rect;
            const LightStrokes s = ReadLightStrokes(rc.left, rc.top, rc.right, rc.bottom);
            EXPECT_GT(s.count, 20) << "caption strokes";
            EXPECT_LT(s.share, 0.5f) << "over the button's own colour";
            EXPECT_NEAR(s.cx, 0.5f, 0.15f);
            EXPECT_NEAR(s.cy, 0.5f, 0.15f);
            // A layout caption stays inside its button, a few units clear of either side.
            if (button->GetWindowText()[0] != '\0') {
                vx::ui::TypeFont* font = vx::ui::GetControlFont(button->m_dwFontID);
                ASSERT_NE(font, nullptr);
                EXPECT_LE(font->GetWidthFromString(button->GetWindowText()) * button->GetTextScale(),
                          rc.right - rc.left - 8.0f)
                    << button->GetWindowText();
            }
        }
        page->EndPopup();
        page->ShowWindow(false);
    }
}
