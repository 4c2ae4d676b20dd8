// Parsing of dialog templates. Strings in a template are UTF-16; WCHAR is 32-bit here, so they are
// converted (surrogate pairs joined) as they are read.
#include "dialogs/DialogTemplate.h"

#include <cstdint>
#include <cstring>

#include "winresrc.h"

namespace win32::detail {
namespace {

// Turns the bytes of a dialog template into a DialogTemplate. ParseDialogTemplate reads the header
// through one Reader, then calls ReadItem for each control; the reads follow the order of the
// fields in memory, so swapping two would garble what follows. The first read past the end clears
// the Reader's ok flag for good, and later reads give zero or empty values, so callers can read
// several fields and check once. The position stays within the size, which keeps the subtraction
// in Need from wrapping.
class Reader {
public:
    Reader(const void* data, std::size_t size)
        : m_data(static_cast<const std::uint8_t*>(data)), m_size(size) {}

    bool ok() const { return m_ok; }
    std::size_t Remaining() const { return m_size - m_pos; }

    template <typename T> T Read() {
        T value{};
        if (!Need(sizeof(T)))
            return value;
        // Copied rather than read through a cast pointer, because a field may lie at an address
        // not aligned for its type.
        std::memcpy(&value, m_data + m_pos, sizeof(T));
        m_pos += sizeof(T);
        return value;
    }

    void Bytes(std::size_t n, std::vector<BYTE>& out) {
        if (!Need(n))
            return;
        out.assign(m_data + m_pos, m_data + m_pos + n);
        m_pos += n;
    }

    // Items start on DWORD boundaries, counted from the start of the template.
    void AlignToDword() {
        // Position 26 becomes (26 + 3) & ~3 = 28, while 28 stays 28.
        const std::size_t aligned = (m_pos + 3) & ~std::size_t{3};
        m_pos = aligned <= m_size ? aligned : m_size; // padding may be cut off at the very end
    }

    std::wstring String() {
        std::wstring out;
        while (m_ok) {
            const WORD unit = Read<WORD>();
            if (!m_ok || unit == 0)
                break;
            if (unit >= 0xD800 && unit <= 0xDBFF && m_pos + 2 <= m_size) {
                WORD low;
                // Looks at the next unit without moving past it. If it is not a low surrogate, the
                // lone high one is kept as it is and the next unit is read normally.
                std::memcpy(&low, m_data + m_pos, 2);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    m_pos += 2;
                    // For 0xD83D 0xDE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                    out += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                    continue;
                }
            }
            out += static_cast<wchar_t>(unit);
        }
        return out;
    }

    NameOrOrdinal NameOrOrd() {
        NameOrOrdinal result;
        if (!Need(2))
            return result;
        WORD first;
        // The first word is only peeked at: 0 means nothing, 0xFFFF means an ordinal follows, and
        // anything else is already the string's first character, which String must read again.
        std::memcpy(&first, m_data + m_pos, 2);
        if (first == 0) {
            m_pos += 2;
        } else if (first == 0xFFFF) {
            m_pos += 2;
            result.present = true;
            result.isOrdinal = true;
            result.ordinal = Read<WORD>();
        } else {
            result.present = true;
            result.name = String();
        }
        return result;
    }

private:
    bool Need(std::size_t n) {
        // Compares with what is left instead of adding to the position, so a large n cannot
        // overflow, even with the SIZE_MAX that DialogBoxIndirectParamW passes.
        if (!m_ok || n > m_size - m_pos) {
            m_ok = false;
            return false;
        }
        return true;
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

void ReadGeometry(Reader& r, short& x, short& y, short& cx, short& cy) {
    x = r.Read<short>();
    y = r.Read<short>();
    cx = r.Read<short>();
    cy = r.Read<short>();
}

bool ReadItem(Reader& r, bool extended, DialogItemTemplate& item) {
    r.AlignToDword();
    // The extended form puts exStyle before style and has a 32-bit id; the classic form has style
    // first and a 16-bit id.
    if (extended) {
        item.helpId = r.Read<DWORD>();
        item.exStyle = r.Read<DWORD>();
        item.style = r.Read<DWORD>();
        ReadGeometry(r, item.x, item.y, item.cx, item.cy);
        item.id = r.Read<DWORD>();
    } else {
        item.style = r.Read<DWORD>();
        item.exStyle = r.Read<DWORD>();
        ReadGeometry(r, item.x, item.y, item.cx, item.cy);
        item.id = r.Read<WORD>();
    }
    item.windowClass = r.NameOrOrd();
    item.title = r.NameOrOrd();
    // Four bytes of data are announced as 4 in an extended item and as 6 in a classic one; a
    // classic count of 0 to 2 leaves creationData empty.
    const WORD extra = r.Read<WORD>();
    if (extended) {
        r.Bytes(extra, item.creationData); // the count does not include itself
    } else if (extra > 2) {
        r.Bytes(extra - 2u, item.creationData); // the classic size word counts itself
    }
    return r.ok();
}

} // namespace

bool ParseDialogTemplate(const void* data, std::size_t size, DialogTemplate& out) {
    // Clears results of an earlier parse. After a failure `out` may be partly filled, so use it
    // only when this returns true.
    out = DialogTemplate{};
    if (!data)
        return false;
    Reader r(data, size);
    const DWORD first = r.Read<DWORD>();
    if (!r.ok())
        return false;
    // The first DWORD is 0xFFFF0001 for an extended template, version in the low word; in a
    // classic one it is the style.
    out.extended = HIWORD(first) == 0xFFFF;
    WORD count = 0;
    if (out.extended) {
        if (LOWORD(first) != 1)
            return false;
        out.helpId = r.Read<DWORD>();
        out.exStyle = r.Read<DWORD>();
        out.style = r.Read<DWORD>();
    } else {
        out.style = first;
        out.exStyle = r.Read<DWORD>();
    }
    count = r.Read<WORD>();
    ReadGeometry(r, out.x, out.y, out.cx, out.cy);
    out.menu = r.NameOrOrd();
    out.windowClass = r.NameOrOrd();
    out.caption = r.String();
    // These fields exist only with this style bit; reading them without it would consume the first
    // item.
    if (out.style & DS_SETFONT) {
        out.hasFont = true;
        out.pointSize = r.Read<WORD>();
        if (out.extended) {
            out.weight = r.Read<WORD>();
            out.italic = r.Read<BYTE>();
            out.charset = r.Read<BYTE>();
        }
        out.typeface = r.String();
    }
    // Each item takes at least its fixed fields and three empty arrays: refuse an impossible count before
    // allocating for it.
    const std::size_t smallestItem = out.extended ? 24 + 6 : 18 + 6;
    // The division rounds down, and the extra 1 makes this a loose bound: 60 bytes left in an
    // extended template allow a count of 3. ReadItem still catches an item that does not fit.
    if (!r.ok() || count > r.Remaining() / smallestItem + 1)
        return false;
    out.items.resize(count);
    for (DialogItemTemplate& item : out.items)
        if (!ReadItem(r, out.extended, item))
            return false;
    return true;
}

} // namespace win32::detail
