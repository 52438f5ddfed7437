// captiongen: the sample images of image-only buttons, with their captions.
//
//   captiongen --font FILE [--face N] --size PX --list CAPTIONS --base DIR --out DIR
//
// The caption list (kept with the page layouts) has three kinds of lines:
//   set FILE [from BASE]              an image set FILE.xml with its tiles in FILE.png;
//                                     with a base set, a copy of it whose image is
//                                     the base's with the tiles below it
//   icon NAME W H 0xRRGGBB [CAPTION]  one tile of the last set, named as the pages
//                                     draw it (it replaces the base's icon); the
//                                     colour "none" leaves the tile transparent
//                                     under its caption (digit sets); options
//                                     before the caption: border=PX keeps only a
//                                     border PX wide (clear inside, a frame drawn over
//                                     bars), clear-bottom=ROWS leaves the lowest rows
//                                     clear (a label written over the tile's bottom
//                                     edge stays off the picture), caption-rows=ROWS
//                                     centres the caption in the top rows only (a
//                                     sign drawn over the tile's middle leaves the
//                                     caption readable), arrow=PCT draws a rising
//                                     arrow PCT per cent of the tile's height
//                                     in the middle, in the caption's colours
//                                     (a sign larger than a glyph of the font),
//                                     bars=N four rising bars, the first N
//                                     white, the others dark (a signal sign)
//   style NAME PX 0xRRGGBB [0xRRGGBB] a frame style of the last set: nine pieces PX
//                                     square in the first colour, the fill in the
//                                     second (transparent without one), named for
//                                     every kind of control; the colour "none"
//                                     draws nothing (a style that must not show)
//   image FILE W H 0xRRGGBB [CAPTION] one picture of its own (JPEG when FILE ends
//                                     in ".jpg", else PNG); alpha=PCT before the
//                                     caption: its colour that opaque (a light)
// Each tile or picture is its colour with the caption centred on it in white over
// a dark shadow, drawn with the given font at the size (smaller when it does not
// fit). Base sets are read below the --base folder (the shipped assets); files
// go below the --out folder at their names, each written through a temporary
// file and renamed. The output depends only on the inputs.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <jpeglib.h>
#include <png.h>
#include <sys/stat.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Tile {
    std::string name;
    int width = 0;
    int height = 0;
    unsigned rgb = 0;
    bool clear = false;  // colour "none": transparent, only the caption drawn
    std::string caption;
    int border = 0;       // > 0: only a border this wide is drawn
    int clearBottom = 0;  // rows left clear at the bottom
    int captionRows = 0;  // > 0: the caption is centred in these top rows
    int arrow = 0;        // > 0: a rising arrow this per cent of the height
    int bars = -1;        // >= 0: four rising bars, this many lit
    int alpha = 100;      // a picture's opacity in per cent
    int x = 0;
    int y = 0;
};

// A frame style: a 3 x 3 block of pieces, the centre one the fill.
struct Style {
    std::string name;
    int piece = 0;
    unsigned rgb = 0;
    bool clear = false;  // colour "none": every piece transparent
    bool filled = false;
    unsigned fill = 0;
    int x = 0;
    int y = 0;
};

struct Set {
    std::string file;  // without ".xml"
    std::string base;  // the set it copies, below the base folder; empty for none
    std::vector<Tile> tiles;
    std::vector<Style> styles;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    Image(int w, int h, unsigned rgb) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4)
    {
        Fill(0, 0, w, h, rgb);
    }
    // Copies another image's pixels to its top left corner.
    void Paste(const Image& from)
    {
        for (int y = 0; y < from.height && y < height; ++y) {
            for (int x = 0; x < from.width && x < width; ++x) {
                std::memcpy(&rgba[(static_cast<size_t>(y) * width + x) * 4],
                            &from.rgba[(static_cast<size_t>(y) * from.width + x) * 4], 4);
            }
        }
    }
    void Fill(int x0, int y0, int w, int h, unsigned rgb, unsigned char alpha = 255)
    {
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                p[0] = static_cast<unsigned char>(rgb >> 16);
                p[1] = static_cast<unsigned char>(rgb >> 8);
                p[2] = static_cast<unsigned char>(rgb);
                p[3] = alpha;
            }
        }
    }
    // Blends a colour over a pixel with the coverage (0..255); outside pixels are skipped.
    void Blend(int x, int y, unsigned rgb, unsigned coverage, int clipX, int clipY, int clipW, int clipH)
    {
        if (x < clipX || y < clipY || x >= clipX + clipW || y >= clipY + clipH || coverage == 0) {
            return;
        }
        unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        const unsigned c[3] = {(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF};
        for (int i = 0; i < 3; ++i) {
            p[i] = static_cast<unsigned char>((c[i] * coverage + p[i] * (255 - coverage) + 127) / 255);
        }
        p[3] = static_cast<unsigned char>(std::max<unsigned>(p[3], coverage));
    }
};

std::vector<unsigned> DecodeUtf8(const std::string& text)
{
    std::vector<unsigned> codes;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 4;
        if (extra == 4 || i + extra >= text.size() + (extra == 0)) {
            ++i;
            continue;
        }
        unsigned code = extra == 0 ? c : c & (0x3Fu >> extra);
        bool ok = true;
        for (size_t k = 1; k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(text[i + k]);
            ok = ok && (d >> 6) == 2;
            code = (code << 6) | (d & 0x3F);
        }
        i += extra + 1;
        if (ok) {
            codes.push_back(code);
        }
    }
    return codes;
}

// The caption's width in pixels at the face's current size.
int TextWidth(FT_Face face, const std::vector<unsigned>& codes)
{
    long width = 0;
    for (unsigned code : codes) {
        if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) == 0) {
            width += face->glyph->advance.x;
        }
    }
    return static_cast<int>((width + 63) >> 6);
}

// Draws the caption centred in the rectangle: a shadow one pixel down and right, then white.
void DrawCaption(FT_Face face, int size, const std::string& caption, Image* image, int x0, int y0, int w, int h)
{
    const std::vector<unsigned> codes = DecodeUtf8(caption);
    if (codes.empty()) {
        return;
    }
    int px = size;
    for (; px > 8; --px) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
        if (TextWidth(face, codes) + 4 <= w && px + 4 <= h) {
            break;
        }
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    const int descender = static_cast<int>(-face->size->metrics.descender >> 6);
    const int baseline = y0 + (h - (ascender + descender)) / 2 + ascender;
    const int start = x0 + (w - TextWidth(face, codes)) / 2;
    const struct {
        int dx;
        unsigned rgb;
    } passes[2] = {{1, 0x202020}, {0, 0xFFFFFF}};
    for (const auto& pass : passes) {
        long pen = static_cast<long>(start) << 6;
        for (unsigned code : codes) {
            if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
                continue;
            }
            const FT_GlyphSlot g = face->glyph;
            const int gx = static_cast<int>(pen >> 6) + g->bitmap_left + pass.dx;
            const int gy = baseline - g->bitmap_top + pass.dx;
            for (unsigned row = 0; row < g->bitmap.rows; ++row) {
                for (unsigned col = 0; col < g->bitmap.width; ++col) {
                    const unsigned char* line = g->bitmap.buffer + static_cast<long>(row) * g->bitmap.pitch;
                    const unsigned v = g->bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                           ? ((line[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0)
                                           : line[col];
                    image->Blend(gx + static_cast<int>(col), gy + static_cast<int>(row), pass.rgb, v, x0, y0, w, h);
                }
            }
            pen += g->advance.x;
        }
    }
}

// Draws a rising arrow (a triangle on a stem) centred in the rectangle, PCT per
// cent of its height, in the caption's passes: a shadow one pixel down and
// right, then white.
void DrawArrow(int pct, Image* image, int x0, int y0, int w, int h)
{
    const float height = static_cast<float>(h) * static_cast<float>(pct) / 100.0f;
    const float head = height * 0.6f;
    const float half = std::min(head * 1.1f, static_cast<float>(w) * 0.45f);
    const float stem = half * 0.4f;
    const float cx = static_cast<float>(x0) + static_cast<float>(w) / 2.0f;
    const float top = static_cast<float>(y0) + (static_cast<float>(h) - height) / 2.0f;
    const struct {
        int dx;
        unsigned rgb;
    } passes[2] = {{1, 0x202020}, {0, 0xFFFFFF}};
    for (const auto& pass : passes) {
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                // Four samples a pixel for a smooth edge.
                unsigned cover = 0;
                for (int s = 0; s < 4; ++s) {
                    const float px = static_cast<float>(x - pass.dx) + 0.25f + 0.5f * static_cast<float>(s & 1) - cx;
                    const float py = static_cast<float>(y - pass.dx) + 0.25f + 0.5f * static_cast<float>(s >> 1) - top;
                    const bool inHead = py >= 0.0f && py < head && std::abs(px) <= half * py / head;
                    const bool inStem = py >= head && py < height && std::abs(px) <= stem;
                    cover += inHead || inStem ? 1 : 0;
                }
                image->Blend(x, y, pass.rgb, cover * 255 / 4, x0, y0, w, h);
            }
        }
    }
}

// Draws four rising bars side by side in the middle of the rectangle, the
// first LIT white and the others dark, each over a shadow one pixel down and
// right.
void DrawBars(int lit, Image* image, int x0, int y0, int w, int h)
{
    const int gap = std::max(1, w / 16);
    const int barW = std::max(1, (w * 3 / 4 - 3 * gap) / 4);
    const int total = 4 * barW + 3 * gap;
    const int left = x0 + (w - total) / 2;
    const int bottom = y0 + h - std::max(2, h / 6);
    const int tallest = h * 2 / 3;
    for (int i = 0; i < 4; ++i) {
        const int barH = std::max(2, tallest * (i + 1) / 4);
        const int x = left + i * (barW + gap);
        image->Fill(x + 1, bottom - barH + 1, barW, barH, 0x202020, 255);
        image->Fill(x, bottom - barH, barW, barH, i < lit ? 0xFFFFFF : 0x404040, 255);
    }
}

bool MakeFolders(const std::string& path)
{
    for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
        mkdir(path.substr(0, pos).c_str(), 0755);
    }
    return true;
}

bool WriteAtomically(const std::string& path, const std::string& bytes)
{
    MakeFolders(path);
    const std::string tmp = path + ".tmp";
    FILE* fp = std::fopen(tmp.c_str(), "wb");
    bool ok = fp && std::fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
    if (fp) {
        ok = std::fclose(fp) == 0 && ok;
    }
    ok = ok && std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(tmp.c_str());
        std::fprintf(stderr, "captiongen: cannot write %s\n", path.c_str());
    }
    return ok;
}

bool WritePng(const std::string& path, const Image& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), 0, nullptr)) {
        return false;
    }
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&png, &bytes[0], &size, 0, image.rgba.data(), 0, nullptr)) {
        return false;
    }
    bytes.resize(size);
    return WriteAtomically(path, bytes);
}

// Baseline JPEG of the opaque pixels, quality 90.
bool WriteJpeg(const std::string& path, const Image& image)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(image.width) * 3);
    while (info.next_scanline < info.image_height) {
        const unsigned char* from = &image.rgba[static_cast<size_t>(info.next_scanline) * image.width * 4];
        for (int x = 0; x < image.width; ++x) {
            std::memcpy(&row[static_cast<size_t>(x) * 3], from + static_cast<size_t>(x) * 4, 3);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    const std::string bytes(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return WriteAtomically(path, bytes);
}

bool EndsWith(const std::string& text, const char* end)
{
    const size_t n = std::strlen(end);
    return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

bool ReadPng(const std::string& path, Image* image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        std::fprintf(stderr, "captiongen: cannot read %s\n", path.c_str());
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
    image->rgba.assign(PNG_IMAGE_SIZE(png), 0);
    return png_image_finish_read(&png, nullptr, image->rgba.data(), 0, nullptr) != 0;
}

int PowerOfTwo(int n)
{
    int p = 1;
    while (p < n) {
        p <<= 1;
    }
    return p;
}

// A line's size and colour fields; the caption is the rest of the line.
bool ReadTile(std::istringstream& in, Tile* tile)
{
    std::string colour;
    if (!(in >> tile->name >> tile->width >> tile->height >> colour) || tile->width <= 0 || tile->height <= 0 ||
        tile->width > 1024 || tile->height > 1024) {
        return false;
    }
    // "none": a transparent tile (digits drawn over any background); the
    // shadow's colour under it keeps the caption's anti-aliased edge dark.
    tile->clear = colour == "none";
    tile->rgb = tile->clear ? 0x202020 : static_cast<unsigned>(std::strtoul(colour.c_str(), nullptr, 16)) & 0xFFFFFF;
    // Options (NAME=N) come before the caption.
    for (std::streampos at = in.tellg(); at != std::streampos(-1); at = in.tellg()) {
        std::string word;
        if (!(in >> word) || word.find('=') == std::string::npos) {
            in.clear();
            in.seekg(at);
            break;
        }
        const std::string key = word.substr(0, word.find('='));
        const int value = std::atoi(word.c_str() + key.size() + 1);
        if (key == "border" && value > 0 && 2 * value < std::min(tile->width, tile->height)) {
            tile->border = value;
        } else if (key == "clear-bottom" && value > 0 && value < tile->height) {
            tile->clearBottom = value;
        } else if (key == "caption-rows" && value > 0 && value <= tile->height) {
            tile->captionRows = value;
        } else if (key == "arrow" && value > 0 && value <= 100) {
            tile->arrow = value;
        } else if (key == "bars" && value >= 0 && value <= 4) {
            tile->bars = value;
        } else if (key == "alpha" && value > 0 && value <= 100) {
            tile->alpha = value;
        } else {
            return false;
        }
    }
    std::getline(in, tile->caption);
    const size_t first = tile->caption.find_first_not_of(" \t");
    tile->caption = first == std::string::npos ? std::string() : tile->caption.substr(first);
    while (!tile->caption.empty() && (tile->caption.back() == '\r' || tile->caption.back() == ' ')) {
        tile->caption.pop_back();
    }
    return true;
}

// A style line's piece size and colours.
bool ReadStyle(std::istringstream& in, Style* style)
{
    std::string colour, fill;
    if (!(in >> style->name >> style->piece >> colour) || style->piece <= 0 || style->piece > 64) {
        return false;
    }
    style->clear = colour == "none";
    style->rgb = style->clear ? 0 : static_cast<unsigned>(std::strtoul(colour.c_str(), nullptr, 16)) & 0xFFFFFF;
    if (!style->clear && in >> fill) {
        style->filled = true;
        style->fill = static_cast<unsigned>(std::strtoul(fill.c_str(), nullptr, 16)) & 0xFFFFFF;
    }
    return true;
}

bool SafeName(const std::string& name)
{
    return !name.empty() && name[0] != '/' && name.find("..") == std::string::npos;
}

// Tiles stacked down one image (below the base set's image when there is one),
// each with a one-pixel rim of its colour so that filtering at its edges never
// reads a neighbour.
bool WriteSet(FT_Face face, int size, Set& set, const std::string& baseDir, const std::string& out)
{
    tinyxml2::XMLDocument doc;
    Image base(0, 0, 0);
    if (!set.base.empty()) {
        const std::string basePath = baseDir + "/" + set.base;
        const tinyxml2::XMLElement* root = doc.LoadFile(basePath.c_str()) == tinyxml2::XML_SUCCESS
                                               ? doc.FirstChildElement("ImageSet")
                                               : nullptr;
        const char* imageFile = root ? root->Attribute("imagefile") : nullptr;
        if (!imageFile || !SafeName(imageFile) || !ReadPng(baseDir + "/" + imageFile, &base)) {
            std::fprintf(stderr, "captiongen: cannot use the base set %s\n", basePath.c_str());
            return false;
        }
    } else {
        doc.InsertEndChild(doc.NewDeclaration());
        doc.InsertEndChild(doc.NewElement("ImageSet"));
    }
    tinyxml2::XMLComment* note = doc.NewComment(" Written by captiongen from interface/960x640/captions.txt. ");
    tinyxml2::XMLNode* declaration = doc.FirstChild() && doc.FirstChild()->ToDeclaration() ? doc.FirstChild() : nullptr;
    if (declaration) {
        doc.InsertAfterChild(declaration, note);
    } else {
        doc.InsertFirstChild(note);
    }
    tinyxml2::XMLElement* root = doc.FirstChildElement("ImageSet");
    root->SetAttribute("imagefile", (set.file + ".png").c_str());
    tinyxml2::XMLElement* icons = root->FirstChildElement("Icon");
    if (!icons) {
        icons = root->InsertNewChildElement("Icon");
    }
    int width = base.width;
    int height = base.height;
    for (Tile& t : set.tiles) {
        t.x = 1;
        t.y = height + 1;
        height += t.height + 2;
        width = std::max(width, t.width + 2);
    }
    for (Style& st : set.styles) {
        st.x = 1;
        st.y = height + 1;
        height += 3 * st.piece + 2;
        width = std::max(width, 3 * st.piece + 2);
    }
    Image image(PowerOfTwo(width), PowerOfTwo(height), 0);
    image.Paste(base);
    for (const Tile& t : set.tiles) {
        const int shown = t.height - t.clearBottom;
        image.Fill(t.x - 1, t.y - 1, t.width + 2, shown + 1 + (t.clearBottom ? 0 : 1), t.rgb,
                   t.clear ? 0 : 255);
        if (t.clearBottom) {
            image.Fill(t.x - 1, t.y + shown, t.width + 2, t.clearBottom + 1, t.rgb, 0);
        }
        if (t.border) {
            image.Fill(t.x + t.border, t.y + t.border, t.width - 2 * t.border, shown - 2 * t.border, t.rgb, 0);
        }
        if (t.arrow) {
            DrawArrow(t.arrow, &image, t.x, t.y, t.width, shown);
        }
        if (t.bars >= 0) {
            DrawBars(t.bars, &image, t.x, t.y, t.width, shown);
        }
        DrawCaption(face, size, t.caption, &image, t.x, t.y, t.width,
                    t.captionRows ? std::min(t.captionRows, shown) : shown);
        tinyxml2::XMLElement* icon = icons->FirstChildElement("Image");
        while (icon && t.name != (icon->Attribute("name") ? icon->Attribute("name") : "")) {
            icon = icon->NextSiblingElement("Image");
        }
        if (!icon) {
            icon = icons->InsertNewChildElement("Image");
            icon->SetAttribute("name", t.name.c_str());
        }
        icon->SetAttribute("xpos", t.x);
        icon->SetAttribute("ypos", t.y);
        icon->SetAttribute("width", t.width);
        icon->SetAttribute("height", t.height);
    }
    // Pieces in the order left to right, top to bottom of the block. Each is
    // named for every control that reads a style (frames, disabled frames,
    // button looks, dialog captions), so any control may name the style.
    static const char* const kPieces[3][3] = {{"TopLeft", "Top", "TopRight"},
                                              {"Left", "Fill", "Right"},
                                              {"BottomLeft", "Bottom", "BottomRight"}};
    static const char* const kLooks[] = {"Frame", "FrameDisable", "Normal", "Push", "Hover", "Disable", "Caption"};
    for (const Style& st : set.styles) {
        const int p = st.piece;
        image.Fill(st.x - 1, st.y - 1, 3 * p + 2, 3 * p + 2, st.rgb, st.clear ? 0 : 255);
        image.Fill(st.x + p, st.y + p, p, p, st.fill, st.filled ? 255 : 0);
        tinyxml2::XMLElement* group = root->FirstChildElement(st.name.c_str());
        if (group) {
            group->DeleteChildren();
        } else {
            group = doc.NewElement(st.name.c_str());
            root->InsertFirstChild(group);
        }
        const auto addPiece = [&](const std::string& name, int r, int c) {
            tinyxml2::XMLElement* piece = group->InsertNewChildElement("Image");
            piece->SetAttribute("name", name.c_str());
            piece->SetAttribute("xpos", st.x + c * p);
            piece->SetAttribute("ypos", st.y + r * p);
            piece->SetAttribute("width", p);
            piece->SetAttribute("height", p);
        };
        for (const char* look : kLooks) {
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c) {
                    addPiece(std::string(look) + kPieces[r][c], r, c);
                }
            }
        }
        // The selection and cursor of edit and combo boxes: the fill.
        addPiece("SelectFill", 1, 1);
        addPiece("CursorFill", 1, 1);
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    return WritePng(out + "/" + set.file + ".png", image) &&
           WriteAtomically(out + "/" + set.file + ".xml", printer.CStr());
}

}  // namespace

int main(int argc, char** argv)
{
    std::string font, list, baseDir, out;
    long faceIndex = 0;
    int size = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--font") font = argv[i + 1];
        else if (key == "--face") faceIndex = std::atol(argv[i + 1]);
        else if (key == "--size") size = std::atoi(argv[i + 1]);
        else if (key == "--list") list = argv[i + 1];
        else if (key == "--base") baseDir = argv[i + 1];
        else if (key == "--out") out = argv[i + 1];
    }
    if (font.empty() || list.empty() || baseDir.empty() || out.empty() || size <= 0 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: captiongen --font FILE [--face N] --size PX --list CAPTIONS --base DIR --out DIR\n");
        return 2;
    }
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, font.c_str(), faceIndex, &face) != 0) {
        std::fprintf(stderr, "captiongen: cannot open the font %s\n", font.c_str());
        return 1;
    }
    std::ifstream in(list);
    if (!in) {
        std::fprintf(stderr, "captiongen: cannot read %s\n", list.c_str());
        return 1;
    }
    std::vector<Set> sets;
    bool ok = true;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream fields(line);
        std::string kind;
        if (!(fields >> kind) || kind[0] == '#') {
            continue;
        }
        Tile tile;
        std::string from, base;
        if (kind == "set" && fields >> tile.name && SafeName(tile.name) &&
            (!(fields >> from) || (from == "from" && fields >> base && SafeName(base)))) {
            const size_t dot = tile.name.rfind(".xml");
            sets.push_back({dot == std::string::npos ? tile.name : tile.name.substr(0, dot), base, {}, {}});
        } else if (kind == "icon" && !sets.empty() && ReadTile(fields, &tile)) {
            sets.back().tiles.push_back(tile);
        } else if (Style style; kind == "style" && !sets.empty() && ReadStyle(fields, &style)) {
            sets.back().styles.push_back(style);
        } else if (kind == "image" && ReadTile(fields, &tile) && SafeName(tile.name)) {
            Image image(tile.width, tile.height, tile.rgb);
            if (tile.clear || tile.alpha < 100) {
                image.Fill(0, 0, tile.width, tile.height, tile.rgb,
                           static_cast<unsigned char>(tile.clear ? 0 : tile.alpha * 255 / 100));
            }
            DrawCaption(face, size, tile.caption, &image, 0, 0, tile.width, tile.height);
            const std::string path = out + "/" + tile.name;
            ok = (EndsWith(tile.name, ".jpg") ? WriteJpeg(path, image) : WritePng(path, image)) && ok;
        } else {
            std::fprintf(stderr, "captiongen: %s:%d: cannot read \"%s\"\n", list.c_str(), number, line.c_str());
            ok = false;
        }
    }
    for (Set& set : sets) {
        ok = WriteSet(face, size, set, baseDir, out) && ok;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok ? 0 : 1;
}
