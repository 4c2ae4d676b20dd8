// Placeholder: picture decoding arrives with the backend's decoders.
#include "atl/Image.h"

HRESULT CImage::Load(LPCWSTR) {
    Destroy();
    return E_NOTIMPL;
}

const char* CImage::GetLastLoadError() { return "not built yet"; }
