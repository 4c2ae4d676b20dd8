// The water effect carried into a window that another object owns: SubclassWindow attaches it to an
// existing window, StartEffect starts it there. It takes the window's timer and mouse-move messages
// and passes every other message on to the window's previous procedure, so the window behaves as
// before. It lets go of the window when the window is destroyed, and never destroys it.
#pragma once

#include "atl/WindowImpl.h"
#include "WaterEffectImplBase.h"

class WaterEffectCtl
    : public CWindowImpl<WaterEffectCtl, CWindow,
                         CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>>,
      public WaterEffectImplBase<WaterEffectCtl> {
public:
    BEGIN_MSG_MAP(WaterEffectCtl)
    CHAIN_MSG_MAP(WaterEffectImplBase<WaterEffectCtl>)
    END_MSG_MAP()
};
