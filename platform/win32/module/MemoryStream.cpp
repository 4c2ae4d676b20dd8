// SHCreateMemStream: a reference-counted stream over a copy of the caller's bytes.
#include <shlwapi.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <vector>

namespace {

class MemoryStream final : public IStream {
public:
    explicit MemoryStream(std::vector<BYTE> bytes) : m_bytes(std::move(bytes)) {}

    ULONG WINAPI AddRef() override { return ++m_references; }

    ULONG WINAPI Release() override {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT WINAPI Read(void* pv, ULONG cb, ULONG* pcbRead) override {
        if (!pv && cb != 0)
            return STG_E_INVALIDPOINTER;
        const std::size_t count = std::min<std::size_t>(cb, m_bytes.size() - m_position);
        if (count != 0)
            std::memcpy(pv, m_bytes.data() + m_position, count);
        m_position += count;
        if (pcbRead)
            *pcbRead = static_cast<ULONG>(count);
        return count == cb ? S_OK : S_FALSE;
    }

private:
    ~MemoryStream() = default;

    std::vector<BYTE> m_bytes;
    std::size_t m_position = 0;
    std::atomic<ULONG> m_references{1};
};

} // namespace

IStream* WINAPI SHCreateMemStream(const BYTE* pInit, UINT cbInit) {
    if (!pInit && cbInit != 0)
        return nullptr;
    try {
        return new MemoryStream(std::vector<BYTE>(pInit, pInit + cbInit));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
