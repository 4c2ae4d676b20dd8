// A table of objects reached through handles that carry a slot index and a generation, so that a
// handle to a destroyed object is never mistaken for a live one, even after its slot is reused.
// Handle value: bits 0-23 slot + 1, bits 24-31 a kind tag, bits 32-63 the slot's generation.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace win32::detail {

template <typename T> class HandleTable {
public:
    explicit HandleTable(std::uint32_t kindTag) : m_kindTag(kindTag & 0xFF) {}

    // Stores the object and returns its handle value (never 0).
    std::uintptr_t Add(std::unique_ptr<T> object) {
        std::uint32_t slot;
        if (!m_free.empty()) {
            slot = m_free.back();
            m_free.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(m_slots.size());
            m_slots.push_back({});
        }
        m_slots[slot].object = std::move(object);
        return Encode(slot);
    }

    // The live object of a handle value, or null when the handle is stale, foreign or 0.
    T* Find(std::uintptr_t value) const {
        const Slot* s = Locate(value);
        return s ? s->object.get() : nullptr;
    }

    // Removes the object and hands it to the caller; null when the handle is not live.
    std::unique_ptr<T> Remove(std::uintptr_t value) {
        Slot* s = const_cast<Slot*>(Locate(value));
        if (!s)
            return nullptr;
        std::unique_ptr<T> object = std::move(s->object);
        ++s->generation;
        m_free.push_back(static_cast<std::uint32_t>(s - m_slots.data()));
        return object;
    }

    std::size_t LiveCount() const { return m_slots.size() - m_free.size(); }

    // Calls fn(handleValue, object&) for every live object, in slot order.
    template <typename Fn> void ForEach(Fn&& fn) const {
        for (std::uint32_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i].object)
                fn(Encode(i), *m_slots[i].object);
    }

private:
    struct Slot {
        std::unique_ptr<T> object;
        std::uint32_t generation = 1;
    };

    std::uintptr_t Encode(std::uint32_t slot) const {
        return (static_cast<std::uintptr_t>(m_slots[slot].generation) << 32) |
               (static_cast<std::uintptr_t>(m_kindTag) << 24) | (slot + 1);
    }

    const Slot* Locate(std::uintptr_t value) const {
        const std::uint32_t slotPlusOne = value & 0xFFFFFF;
        if (slotPlusOne == 0 || ((value >> 24) & 0xFF) != m_kindTag || slotPlusOne > m_slots.size())
            return nullptr;
        const Slot& s = m_slots[slotPlusOne - 1];
        if (!s.object || s.generation != static_cast<std::uint32_t>(value >> 32))
            return nullptr;
        return &s;
    }

    std::uint32_t m_kindTag;
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
};

// Kind tags, one per table, so a handle of one kind is never found in another's table.
enum HandleKind : std::uint32_t {
    kHandleWindow = 1,
    kHandleDC = 2,
    kHandleBitmap = 3,
    kHandleBrush = 4,
    kHandleFont = 5,
    kHandleIcon = 6,
    kHandleMonitor = 7,
    kHandlePen = 8,
};

// How many objects each table holds: what a test compares before and after, to find handles left
// behind. Each table's file adds its own counts; CountLiveHandles gathers them all.
struct LiveHandles {
    std::size_t windows = 0, dcs = 0, bitmaps = 0, brushes = 0, fonts = 0, icons = 0;
    bool operator==(const LiveHandles&) const = default;
};
void CountGdiHandles(LiveHandles& counts);  // dcs, bitmaps, brushes
void CountFontHandles(LiveHandles& counts); // fonts
void CountIconHandles(LiveHandles& counts); // icons
LiveHandles CountLiveHandles();

template <typename H> std::uintptr_t HandleValue(H h) {
    return reinterpret_cast<std::uintptr_t>(h);
}
template <typename H> H MakeHandle(std::uintptr_t v) {
    return reinterpret_cast<H>(v);
}

} // namespace win32::detail
