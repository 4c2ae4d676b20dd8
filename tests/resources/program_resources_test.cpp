// The program's resources as compiled from res/Ondavel.rc: the complete set, the dialog templates byte by
// byte, the banner, the icon group, the version block and the manifest.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "res/resource.h"
#include <windows.h>
#include "module/Internal.h"

namespace {

struct Bytes {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

Bytes Resource(LPCWSTR type, WORD id) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC r = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (!r)
        return {};
    return {static_cast<const std::uint8_t*>(LockResource(LoadResource(module, r))),
            SizeofResource(module, r)};
}

// Reads the little-endian structures of a resource, failing the test (not crashing) at its end.
class Reader {
public:
    explicit Reader(Bytes b) : m_b(b) {}
    std::size_t Offset() const { return m_at; }
    bool Ok() const { return m_ok; }
    void Seek(std::size_t at) { m_at = at; }
    void Align4() { m_at = (m_at + 3) & ~std::size_t{3}; }
    std::uint32_t U(std::size_t n) {
        if (m_at + n > m_b.size) {
            m_ok = false;
            ADD_FAILURE() << "read past the end at " << m_at;
            return 0;
        }
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < n; ++i)
            v |= std::uint32_t(m_b.data[m_at + i]) << (8 * i);
        m_at += n;
        return v;
    }
    std::uint8_t U8() { return static_cast<std::uint8_t>(U(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(U(2)); }
    std::uint32_t U32() { return U(4); }
    std::int16_t S16() { return static_cast<std::int16_t>(U16()); }
    // A zero-terminated UTF-16 string (ASCII here).
    std::string Str() {
        std::string s;
        while (m_ok)
            if (const std::uint16_t c = U16())
                s += static_cast<char>(c);
            else
                break;
        return s;
    }
    // A string or ordinal field of a dialog template: "" for none, "#n" for an ordinal. The predefined
    // control classes are given by their names.
    std::string StrOrOrd() {
        const std::uint16_t first = U16();
        if (first == 0)
            return "";
        if (first == 0xFFFF) {
            const std::uint16_t ord = U16();
            static const std::map<std::uint16_t, std::string> classes = {
                {0x80, "Button"}, {0x81, "Edit"}, {0x82, "Static"}};
            const auto it = classes.find(ord);
            return it != classes.end() ? it->second : "#" + std::to_string(ord);
        }
        m_at -= 2;
        return Str();
    }

private:
    Bytes m_b;
    std::size_t m_at = 0;
    bool m_ok = true;
};

TEST(ProgramResources, AreExactlyTheProgramsSetInUsEnglish) {
    std::set<std::pair<int, int>> found;
    for (const win32::detail::ResourceEntry& e : win32::detail::ModuleResources()) {
        EXPECT_FALSE(e.typeIsString || e.nameIsString);
        EXPECT_EQ(e.language, 0x0409) << e.type << "/" << e.name;
        found.insert({e.type, e.name});
    }
    const std::set<std::pair<int, int>> expected = {
        {14, IDI_WATER_APP}, {3, 1},  {3, 2}, {5, IDD_WATER_MAIN}, {2, IDB_WATER_BANNER},
        {5, IDD_WATER_DEMO}, {16, 1}, {24, 1}};
    EXPECT_EQ(found, expected);
}

// --- Dialog templates -------------------------------------------------------------------------------------

struct Control {
    std::uint32_t id;
    std::string cls, text;
    int x, y, cx, cy;
    std::uint32_t style;
};
struct Dialog {
    std::uint32_t style;
    int x, y, cx, cy;
    std::string caption;
    int pointSize, weight, italic, charset;
    std::string typeface;
    std::vector<Control> controls;
};

// Reads a DLGTEMPLATEEX, checking the fields that every template of the program has the same.
Dialog ReadDialog(Bytes b) {
    Reader r(b);
    Dialog d;
    EXPECT_EQ(r.U16(), 1) << "dlgVer";
    EXPECT_EQ(r.U16(), 0xFFFF) << "signature";
    EXPECT_EQ(r.U32(), 0u) << "help id";
    EXPECT_EQ(r.U32(), 0u) << "extended style";
    d.style = r.U32();
    const int count = r.U16();
    d.x = r.S16();
    d.y = r.S16();
    d.cx = r.S16();
    d.cy = r.S16();
    EXPECT_EQ(r.StrOrOrd(), "") << "menu";
    EXPECT_EQ(r.StrOrOrd(), "") << "window class";
    d.caption = r.Str();
    EXPECT_TRUE(d.style & DS_SETFONT);
    d.pointSize = r.U16();
    d.weight = r.U16();
    d.italic = r.U8();
    d.charset = r.U8();
    d.typeface = r.Str();
    for (int i = 0; i < count && r.Ok(); ++i) {
        r.Align4();
        Control c;
        EXPECT_EQ(r.U32(), 0u) << "control help id";
        EXPECT_EQ(r.U32(), 0u) << "control extended style";
        c.style = r.U32();
        c.x = r.S16();
        c.y = r.S16();
        c.cx = r.S16();
        c.cy = r.S16();
        c.id = r.U32();
        c.cls = r.StrOrOrd();
        c.text = r.StrOrOrd();
        EXPECT_EQ(r.U16(), 0) << "creation data of control " << c.id;
        d.controls.push_back(c);
    }
    EXPECT_EQ(r.Offset(), b.size) << "bytes after the last control";
    return d;
}

void ExpectDialog(const Dialog& got, const Dialog& want) {
    EXPECT_EQ(got.style, want.style);
    EXPECT_EQ((std::vector<int>{got.x, got.y, got.cx, got.cy}),
              (std::vector<int>{want.x, want.y, want.cx, want.cy}));
    EXPECT_EQ(got.caption, want.caption);
    EXPECT_EQ((std::vector<int>{got.pointSize, got.weight, got.italic, got.charset}),
              (std::vector<int>{want.pointSize, want.weight, want.italic, want.charset}));
    EXPECT_EQ(got.typeface, want.typeface);
    ASSERT_EQ(got.controls.size(), want.controls.size());
    for (std::size_t i = 0; i < want.controls.size(); ++i) {
        const Control &g = got.controls[i], &w = want.controls[i];
        SCOPED_TRACE(w.text);
        EXPECT_EQ(g.id, w.id);
        EXPECT_EQ(g.cls, w.cls);
        EXPECT_EQ(g.text, w.text);
        EXPECT_EQ((std::vector<int>{g.x, g.y, g.cx, g.cy}), (std::vector<int>{w.x, w.y, w.cx, w.cy}));
        EXPECT_EQ(g.style, w.style);
    }
}

TEST(ProgramResources, MainDialogTemplate) {
    const Bytes b = Resource(RT_DIALOG, IDD_WATER_MAIN);
    ASSERT_NE(b.data, nullptr);
    ExpectDialog(ReadDialog(b), {0x00CA0048,
                                 0,
                                 0,
                                 317,
                                 95,
                                 "Ondavel",
                                 8,
                                 0,
                                 0,
                                 0,
                                 "MS Shell Dlg",
                                 {{IDOK, "Button", "OK", 200, 74, 50, 14, 0x50010001},
                                  {IDCANCEL, "Button", "Cancel", 260, 74, 50, 14, 0x50010000},
                                  {ID_ANOTHER_DEMO, "Button", "Another Demo", 117, 74, 74, 14, 0x50010000}}});
}

TEST(ProgramResources, DemoDialogTemplate) {
    const Bytes b = Resource(RT_DIALOG, IDD_WATER_DEMO);
    ASSERT_NE(b.data, nullptr);
    ExpectDialog(ReadDialog(b), {0x80C800C8,
                                 0,
                                 0,
                                 486,
                                 179,
                                 "Dialog",
                                 8,
                                 400,
                                 0,
                                 1,
                                 "MS Shell Dlg",
                                 {{IDOK, "Button", "OK", 374, 158, 50, 14, 0x50010001},
                                  {IDCANCEL, "Button", "Cancel", 428, 158, 50, 14, 0x50010000}}});
}

// --- Banner and icons -------------------------------------------------------------------------------------

TEST(ProgramResources, BannerIsA468x64BitmapWith256Colours) {
    const Bytes b = Resource(RT_BITMAP, IDB_WATER_BANNER);
    ASSERT_EQ(b.size, 31016u);
    BITMAPINFOHEADER h;
    std::memcpy(&h, b.data, sizeof h);
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 468);
    EXPECT_EQ(h.biHeight, 64);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 8);
    EXPECT_EQ(h.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(h.biSizeImage, 29952u);
    EXPECT_EQ(h.biXPelsPerMeter, 0);
    EXPECT_EQ(h.biYPelsPerMeter, 0);
    EXPECT_EQ(h.biClrUsed, 256u);
    EXPECT_EQ(h.biClrImportant, 256u);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(b.data[40 + 4 * i + 3], 0) << "reserved byte of colour " << i;

    HBITMAP hbm =
        static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_WATER_BANNER),
                                        IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(hbm, nullptr);
    DIBSECTION ds{};
    ASSERT_EQ(GetObjectW(hbm, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmWidth, 468);
    EXPECT_EQ(ds.dsBmih.biHeight, 64);
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 8);
    EXPECT_EQ(std::memcmp(ds.dsBm.bmBits, b.data + 40 + 1024, 29952), 0);
    DeleteObject(hbm);
}

// The banner is stored top row first (the program shows pictures vertically mirrored): in stored order the
// logo's water drop has its point above its round body.
TEST(ProgramResources, BannerIsStoredTopRowFirst) {
    const Bytes b = Resource(RT_BITMAP, IDB_WATER_BANNER);
    ASSERT_EQ(b.size, 31016u);
    const std::uint8_t* colours = b.data + 40;
    const std::uint8_t* rows = b.data + 40 + 1024;
    auto isDrop = [&](int x, int y) { // white to light blue; the green panel and its ripples are greener
        const std::uint8_t* c = colours + 4 * rows[y * 468 + x];
        return c[0] >= 180 && c[0] >= c[1];
    };
    const int centre = 32; // the middle of the logo's panel, which spans columns 4 to 59
    int top = -1, bottom = -1, widest = -1, widestWidth = 0;
    std::vector<int> width(64);
    for (int y = 0; y < 64; ++y) {
        if (!isDrop(centre, y))
            continue;
        top = top < 0 ? y : top;
        bottom = y;
        for (int x = 4; x < 60; ++x)
            width[y] += isDrop(x, y);
        if (width[y] > widestWidth) {
            widestWidth = width[y];
            widest = y;
        }
    }
    ASSERT_GE(bottom - top, 16) << "the drop";
    EXPECT_LE(width[top], widestWidth / 4) << "the point comes first";
    EXPECT_GT(widest, (top + bottom) / 2) << "the round body comes last";
}

TEST(ProgramResources, IconGroupHoldsA32And16PixelImageInTheVgaPalette) {
    const Bytes g = Resource(RT_GROUP_ICON, IDI_WATER_APP);
    ASSERT_EQ(g.size, 6u + 2 * 14);
    Reader r(g);
    EXPECT_EQ(r.U16(), 0);
    EXPECT_EQ(r.U16(), 1);
    EXPECT_EQ(r.U16(), 2);
    struct Entry {
        int size;
        std::uint32_t bytes;
        WORD id;
    } entries[] = {{32, 744, 1}, {16, 296, 2}};
    static const std::uint32_t vga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                          0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                          0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.size);
        EXPECT_EQ(r.U8(), e.size);
        EXPECT_EQ(r.U8(), e.size);
        EXPECT_EQ(r.U8(), 16) << "colour count";
        EXPECT_EQ(r.U8(), 0);
        EXPECT_EQ(r.U16(), 1) << "planes";
        EXPECT_EQ(r.U16(), 4) << "bits per pixel";
        EXPECT_EQ(r.U32(), e.bytes);
        EXPECT_EQ(r.U16(), e.id);

        const Bytes image = Resource(RT_ICON, e.id);
        ASSERT_EQ(image.size, e.bytes);
        Reader h(image);
        EXPECT_EQ(h.U32(), 40u);
        EXPECT_EQ(static_cast<int>(h.U32()), e.size);
        EXPECT_EQ(static_cast<int>(h.U32()), 2 * e.size);
        EXPECT_EQ(h.U16(), 1);
        EXPECT_EQ(h.U16(), 4);
        EXPECT_EQ(h.U32(), static_cast<std::uint32_t>(BI_RGB));
        h.Seek(40);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(h.U32(), vga[i]) << "palette entry " << i;

        // Loading at the image's own size gives that image, with the panel's corners transparent.
        HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_WATER_APP),
                                                   IMAGE_ICON, e.size, e.size, LR_DEFAULTCOLOR));
        win32::detail::IconImage loaded, decoded;
        ASSERT_TRUE(win32::detail::GetIconImage(icon, loaded));
        ASSERT_TRUE(win32::detail::DecodeIconImage(image.data, image.size, decoded));
        EXPECT_EQ(loaded.argb, decoded.argb);
        EXPECT_EQ(loaded.argb.front() >> 24, 0u);
        EXPECT_EQ(loaded.argb[loaded.argb.size() / 2 + e.size / 2] >> 24, 255u);
        DestroyIcon(icon);
    }
}

// --- Version block ----------------------------------------------------------------------------------------

// One node of the version block: key, value bytes, text flag, children.
struct VersionNode {
    std::string key;
    std::vector<std::uint8_t> value;
    bool text = false;
    std::vector<VersionNode> children;
    std::string Text() const {
        std::string s;
        for (std::size_t i = 0; i + 1 < value.size(); i += 2)
            if (const std::uint16_t c = value[i] | value[i + 1] << 8)
                s += static_cast<char>(c);
            else
                break;
        return s;
    }
    const VersionNode* Child(const std::string& k) const {
        for (const VersionNode& c : children)
            if (c.key == k)
                return &c;
        return nullptr;
    }
};

VersionNode ReadVersionNode(Reader& r, Bytes b, std::size_t start) {
    r.Seek(start);
    VersionNode n;
    const std::size_t length = r.U16(), valueLength = r.U16();
    n.text = r.U16() == 1;
    n.key = r.Str();
    r.Align4();
    // A text value's length counts characters, a binary one's bytes.
    const std::size_t valueBytes = n.text ? 2 * valueLength : valueLength;
    const std::size_t valueAt = r.Offset();
    if (!r.Ok() || start + length > b.size || valueAt + valueBytes > start + length) {
        ADD_FAILURE() << "malformed version node " << n.key;
        return n;
    }
    n.value.assign(b.data + valueAt, b.data + valueAt + valueBytes);
    r.Seek(valueAt + valueBytes);
    r.Align4();
    while (r.Ok() && r.Offset() < start + length) {
        const std::size_t childAt = r.Offset();
        n.children.push_back(ReadVersionNode(r, b, childAt));
        r.Seek(childAt);
        const std::size_t childLength = r.U16();
        if (childLength == 0)
            break;
        r.Seek(childAt + childLength);
        r.Align4();
    }
    return n;
}

TEST(ProgramResources, VersionBlock) {
    const Bytes b = Resource(RT_VERSION, VS_VERSION_INFO);
    ASSERT_NE(b.data, nullptr);
    Reader r(b);
    const VersionNode root = ReadVersionNode(r, b, 0);
    EXPECT_EQ(root.key, "VS_VERSION_INFO");
    ASSERT_EQ(root.value.size(), 52u);
    Reader f(Bytes{root.value.data(), root.value.size()});
    const std::uint32_t expected[13] = {0xFEEF04BD, 0x00010000, 0x00010000, 575, 0x00010000, 1, 0x3F,
                                        0,          4,          1,          0,   0,          0};
    const char* names[13] = {"signature",  "structure version", "file version MS", "file version LS",
                             "product MS", "product LS",        "flags mask",      "flags",
                             "OS",         "file type",         "subtype",         "date MS",
                             "date LS"};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(f.U32(), expected[i]) << names[i];

    const VersionNode* table =
        root.Child("StringFileInfo") ? root.Child("StringFileInfo")->Child("040904B0") : nullptr;
    ASSERT_NE(table, nullptr);
    const std::map<std::string, std::string> strings = {
        {"FileDescription", "Ondavel Module"}, {"FileVersion", "1, 0, 0, 575"},
        {"InternalName", "Ondavel"},           {"OriginalFilename", "Ondavel.exe"},
        {"ProductName", "Ondavel Module"},     {"ProductVersion", "1, 0, 0, 1"}};
    std::map<std::string, std::string> got;
    for (const VersionNode& v : table->children) {
        EXPECT_TRUE(v.text) << v.key;
        got[v.key] = v.Text();
    }
    EXPECT_EQ(got, strings);

    const VersionNode* translation =
        root.Child("VarFileInfo") ? root.Child("VarFileInfo")->Child("Translation") : nullptr;
    ASSERT_NE(translation, nullptr);
    EXPECT_EQ(translation->value, (std::vector<std::uint8_t>{0x09, 0x04, 0xB0, 0x04}));
}

// --- Manifest ---------------------------------------------------------------------------------------------

struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::vector<Element> children;
};

// Enough XML for a manifest: elements and attributes, whitespace between them, no text or comments.
class XmlReader {
public:
    explicit XmlReader(std::string s) : m_s(std::move(s)) {}
    bool Parse(Element& root) {
        SkipSpace();
        if (!ParseElement(root))
            return false;
        SkipSpace();
        return m_at == m_s.size();
    }

private:
    void SkipSpace() {
        while (m_at < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[m_at])))
            ++m_at;
    }
    std::string Name() {
        const std::size_t from = m_at;
        while (m_at < m_s.size() &&
               (std::isalnum(static_cast<unsigned char>(m_s[m_at])) || m_s[m_at] == ':' || m_s[m_at] == '-' ||
                m_s[m_at] == '_' || m_s[m_at] == '.'))
            ++m_at;
        return m_s.substr(from, m_at - from);
    }
    bool Eat(char c) {
        if (m_at < m_s.size() && m_s[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    bool ParseElement(Element& e) {
        if (!Eat('<'))
            return false;
        e.name = Name();
        if (e.name.empty())
            return false;
        for (;;) {
            SkipSpace();
            if (Eat('/'))
                return Eat('>');
            if (Eat('>'))
                break;
            const std::string attr = Name();
            if (attr.empty() || !Eat('=') || !Eat('"'))
                return false;
            const std::size_t end = m_s.find('"', m_at);
            if (end == std::string::npos || e.attributes.count(attr))
                return false;
            e.attributes[attr] = m_s.substr(m_at, end - m_at);
            m_at = end + 1;
        }
        for (;;) {
            SkipSpace();
            if (m_s.compare(m_at, 2, "</") == 0) {
                m_at += 2;
                return Name() == e.name && Eat('>');
            }
            Element child;
            if (!ParseElement(child))
                return false;
            e.children.push_back(std::move(child));
        }
    }
    std::string m_s;
    std::size_t m_at = 0;
};

TEST(ProgramResources, ManifestAsksForCommonControls6AndNoElevation) {
    const Bytes b = Resource(RT_MANIFEST, 1);
    ASSERT_NE(b.data, nullptr);
    const std::string text(reinterpret_cast<const char*>(b.data), b.size);
    EXPECT_EQ(text.find("<?xml"), std::string::npos) << "no XML declaration";
    EXPECT_NE(static_cast<unsigned char>(text[0]), 0xEF) << "no byte-order mark";
    Element root;
    ASSERT_TRUE(XmlReader(text).Parse(root)) << text;

    using Attrs = std::map<std::string, std::string>;
    EXPECT_EQ(root.name, "assembly");
    EXPECT_EQ(root.attributes,
              (Attrs{{"xmlns", "urn:schemas-microsoft-com:asm.v1"}, {"manifestVersion", "1.0"}}));
    ASSERT_EQ(root.children.size(), 2u);

    // Follows a chain of only children, checking each name, and gives the last element.
    auto path = [](const Element& from, std::vector<std::string> names) -> const Element* {
        const Element* e = &from;
        for (const std::string& n : names) {
            if (e->children.size() != 1 || e->children[0].name != n)
                return nullptr;
            e = &e->children[0];
        }
        return e->children.empty() ? e : nullptr;
    };
    const Element& trust = root.children[0];
    EXPECT_EQ(trust.name, "trustInfo");
    EXPECT_EQ(trust.attributes, (Attrs{{"xmlns", "urn:schemas-microsoft-com:asm.v3"}}));
    const Element* level = path(trust, {"security", "requestedPrivileges", "requestedExecutionLevel"});
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->attributes, (Attrs{{"level", "asInvoker"}, {"uiAccess", "false"}}));

    const Element& dependency = root.children[1];
    EXPECT_EQ(dependency.name, "dependency");
    EXPECT_TRUE(dependency.attributes.empty());
    const Element* identity = path(dependency, {"dependentAssembly", "assemblyIdentity"});
    ASSERT_NE(identity, nullptr);
    EXPECT_EQ(identity->attributes, (Attrs{{"type", "win32"},
                                           {"name", "Microsoft.Windows.Common-Controls"},
                                           {"version", "6.0.0.0"},
                                           {"processorArchitecture", "x86"},
                                           {"publicKeyToken", "6595b64144ccf1df"},
                                           {"language", "*"}}));
}

} // namespace
