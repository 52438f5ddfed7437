// fontgen: renders the glyph sheet and the XML glyph table of a bitmap font.
//
//   fontgen --font FILE [--face N] --size PX --text FILE [--text FILE ...]
//           --xml OUT.xml --data OUT.dat --data-name NAME
//
// The font covers printable ASCII plus every other character (UCS-2, no
// controls) found in the UTF-8 text files. The sheet is raw 8-bit alpha with
// rows of 1,024 pixels; each glyph sits in a square cell of side size + 2 and
// is never larger than its cell. The table names the sheet as NAME (the path
// the game resolves through its file layer). Both files are written through a
// temporary file and renamed, so builds running side by side never see half a
// file. The output depends only on the inputs.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kSheetWidth = 1024;

struct Options {
    std::string font;
    long face = 0;
    int size = 0;
    std::vector<std::string> texts;
    std::string xml;
    std::string data;
    std::string dataName;
};

struct Glyph {
    unsigned code;
    int left;
    int top;
    int width;
    int height;
    int advance;
    int x;
    int y;
    std::vector<unsigned char> pixels;  // width * height, rows top to bottom
};

void usage()
{
    std::fprintf(stderr,
                 "usage: fontgen --font FILE [--face N] --size PX --text FILE [--text FILE ...]\n"
                 "               --xml OUT.xml --data OUT.dat --data-name NAME\n");
}

bool parseArgs(int argc, char** argv, Options* opt)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "fontgen: %s needs a value\n", arg.c_str());
            return false;
        }
        const char* value = argv[++i];
        if (arg == "--font") {
            opt->font = value;
        } else if (arg == "--face") {
            opt->face = std::strtol(value, nullptr, 10);
        } else if (arg == "--size") {
            opt->size = static_cast<int>(std::strtol(value, nullptr, 10));
        } else if (arg == "--text") {
            opt->texts.push_back(value);
        } else if (arg == "--xml") {
            opt->xml = value;
        } else if (arg == "--data") {
            opt->data = value;
        } else if (arg == "--data-name") {
            opt->dataName = value;
        } else {
            std::fprintf(stderr, "fontgen: unknown option %s\n", arg.c_str());
            return false;
        }
    }
    if (opt->font.empty() || opt->xml.empty() || opt->data.empty() || opt->dataName.empty()) {
        return false;
    }
    if (opt->size < 4 || opt->size > 120) {
        std::fprintf(stderr, "fontgen: size must be 4-120 pixels\n");
        return false;
    }
    return true;
}

// Adds the code points of UTF-8 text; malformed sequences are skipped.
void collectCodes(const std::string& text, std::set<unsigned>* codes)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end) {
        unsigned c = *p;
        int extra = 0;
        if (c < 0x80) {
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            c &= 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            c &= 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            c &= 0x07;
            extra = 3;
        } else {
            ++p;
            continue;
        }
        if (end - p <= extra) {
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if ((p[k] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (p[k] & 0x3F);
        }
        if (!ok) {
            ++p;
            continue;
        }
        p += extra + 1;
        if (c < 0x20 || c == 0x7F || c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFEFF) {
            continue;
        }
        codes->insert(c);
    }
}

bool readFile(const std::string& path, std::string* out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Writes the bytes to a temporary file beside the target and renames it over the target.
bool writeAtomically(const std::string& path, const std::string& bytes)
{
    std::string tmpl = path + ".tmp.XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) {
        std::fprintf(stderr, "fontgen: cannot create %s: %s\n", name.data(), std::strerror(errno));
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            std::fprintf(stderr, "fontgen: cannot write %s: %s\n", name.data(), std::strerror(errno));
            close(fd);
            unlink(name.data());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // mkstemp creates 0600; the assets are plain readable files.
    fchmod(fd, 0644);
    if (close(fd) != 0 || std::rename(name.data(), path.c_str()) != 0) {
        std::fprintf(stderr, "fontgen: cannot finish %s: %s\n", path.c_str(), std::strerror(errno));
        unlink(name.data());
        return false;
    }
    return true;
}

// Renders one code at the pixel size; false when the face has no glyph for it.
bool renderGlyph(FT_Face face, unsigned code, Glyph* g)
{
    FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0) {
        return false;
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0) {
        return false;
    }
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g->code = code;
    g->left = slot->bitmap_left;
    g->top = slot->bitmap_top;
    g->width = static_cast<int>(bm.width);
    g->height = static_cast<int>(bm.rows);
    long adv = (slot->advance.x + 32) >> 6;
    g->advance = adv < 0 ? 0 : (adv > 255 ? 255 : static_cast<int>(adv));
    g->x = 0;
    g->y = 0;
    g->pixels.assign(static_cast<size_t>(g->width) * g->height, 0);
    for (int row = 0; row < g->height; ++row) {
        const unsigned char* src = bm.buffer + static_cast<long>(row) * bm.pitch;
        for (int col = 0; col < g->width; ++col) {
            unsigned char v;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                v = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
            } else {
                v = src[col];
            }
            g->pixels[static_cast<size_t>(row) * g->width + col] = v;
        }
    }
    return true;
}

// Renders every code at the largest pixel size (at most the font size) at
// which all glyphs fit their cells.
bool renderAll(FT_Face face, int size, const std::set<unsigned>& codes, std::vector<Glyph>* glyphs)
{
    const int cell = size + 2;
    for (int px = size; px >= size / 2 && px >= 1; --px) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px)) != 0) {
            std::fprintf(stderr, "fontgen: the face cannot be set to %d pixels\n", px);
            return false;
        }
        glyphs->clear();
        bool fits = true;
        for (unsigned code : codes) {
            Glyph g;
            if (!renderGlyph(face, code, &g)) {
                if (px == size) {
                    std::fprintf(stderr, "fontgen: no glyph for U+%04X, skipped\n", code);
                }
                continue;
            }
            if (g.width > cell || g.height > cell) {
                fits = false;
                break;
            }
            glyphs->push_back(std::move(g));
        }
        if (fits) {
            return true;
        }
    }
    std::fprintf(stderr, "fontgen: glyphs do not fit %d-pixel cells\n", cell);
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    Options opt;
    if (!parseArgs(argc, argv, &opt)) {
        usage();
        return 2;
    }

    std::set<unsigned> codes;
    for (unsigned c = 0x20; c < 0x7F; ++c) {
        codes.insert(c);
    }
    for (const std::string& path : opt.texts) {
        std::string text;
        if (!readFile(path, &text)) {
            std::fprintf(stderr, "fontgen: cannot read %s\n", path.c_str());
            return 1;
        }
        collectCodes(text, &codes);
    }

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "fontgen: FreeType did not start\n");
        return 1;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, opt.font.c_str(), opt.face, &face) != 0) {
        std::fprintf(stderr, "fontgen: cannot open face %ld of %s\n", opt.face, opt.font.c_str());
        FT_Done_FreeType(library);
        return 1;
    }
    std::vector<Glyph> glyphs;
    bool rendered = renderAll(face, opt.size, codes, &glyphs);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!rendered) {
        return 1;
    }

    // Lay the inked glyphs out in cells, left to right, top to bottom.
    const int cell = opt.size + 2;
    const int perRow = kSheetWidth / cell;
    int placed = 0;
    for (Glyph& g : glyphs) {
        if (g.width == 0 || g.height == 0) {
            continue;
        }
        g.x = (placed % perRow) * cell;
        g.y = (placed / perRow) * cell;
        ++placed;
    }
    const int rows = placed == 0 ? 1 : ((placed + perRow - 1) / perRow) * cell;
    std::string sheet(static_cast<size_t>(rows) * kSheetWidth, '\0');
    for (const Glyph& g : glyphs) {
        for (int row = 0; row < g.height; ++row) {
            for (int col = 0; col < g.width; ++col) {
                sheet[static_cast<size_t>(g.y + row) * kSheetWidth + g.x + col] =
                    static_cast<char>(g.pixels[static_cast<size_t>(row) * g.width + col]);
            }
        }
    }

    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml << "<font fontSize=\"" << opt.size << "\" fontdata=\"" << opt.dataName << "\">\n";
    for (const Glyph& g : glyphs) {
        xml << "  <glyph ucs2code=\"" << g.code << "\" left=\"" << g.left << "\" top=\"" << g.top
            << "\" w=\"" << g.width << "\" h=\"" << g.height << "\" x=\"" << g.x << "\" y=\"" << g.y
            << "\" advancew=\"" << g.advance << "\"/>\n";
    }
    xml << "</font>\n";

    // The sheet first: a table is never left pointing at a sheet that is not there yet.
    if (!writeAtomically(opt.data, sheet) || !writeAtomically(opt.xml, xml.str())) {
        return 1;
    }
    std::printf("fontgen: %zu glyphs, sheet 1024x%d -> %s\n", glyphs.size(), rows, opt.xml.c_str());
    return 0;
}
