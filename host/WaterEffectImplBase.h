// The effect host: shows a picture under the animated water surface in the window of the class T
// that mixes it in. T derives from an ATL window implementation (so T::m_hWnd is the window) and
// offers the messages it does not handle itself to this map (CHAIN_MSG_MAP).
//
// Two window timers drive it: TIMER_STEP steps the water and draws the picture, TIMER_RAIN lets a
// drop fall at a random place. Moving the mouse over the picture stirs the water, harder with the
// left button down.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <new>

#include "atl/Image.h"
#include "atl/MessageMap.h"
#include "atl/Module.h"
#include "atl/Point.h"
#include "Renderer.h"
#include "WaterEffect.h"
#include "wtl/CrackedMap.h"

template <class T> class WaterEffectImplBase : public CMessageMap {
public:
    enum : UINT_PTR { TIMER_STEP = 1, TIMER_RAIN = 2 };
    static constexpr UINT kStepPeriod = 40;   // ms
    static constexpr UINT kRainPeriod = 1500; // ms
    static constexpr int kRainRadius = 5, kRainHeight = 800;
    static constexpr int kHoverStirRadius = 5, kHoverStirHeight = 50;
    static constexpr int kDragStirRadius = 10, kDragStirHeight = 1600; // with the left button down

    WaterEffectImplBase() { ::SetRect(&m_rcEffect, 0, 0, 0, 0); }

    // Copies the picture into the surface, binds the water to it, places the effect rectangle at
    // `origin` and starts both timers on the host window. The picture may go as soon as this returns.
    // False, with the surface and the field left empty and no timer started, when either cannot be
    // allocated: a picture too big for the memory at hand must not end the program. False too, with
    // nothing done, when the host has no window (a SubclassWindow that failed): timers set on no
    // window would be the thread's, and no window's destruction would ever end them.
    bool StartEffect(CImage& image, const POINT& origin) {
        HWND hWnd = Host()->m_hWnd;
        if (!::IsWindow(hWnd))
            return false;
        HDC hDC = ::GetDC(hWnd);
        bool built = true;
        try {
            m_renderer.Build(image, hDC);
            m_water.AttachSurface(&m_renderer);
            built = m_renderer.IsComplete();
        } catch (const std::bad_alloc&) {
            built = false;
        }
        ::ReleaseDC(hWnd, hDC);
        if (!built) {
            DropSurface();
            return false;
        }
        ::SetRect(&m_rcEffect, origin.x, origin.y, origin.x + image.GetWidth(), origin.y + image.GetHeight());
        ::SetTimer(hWnd, TIMER_STEP, kStepPeriod, nullptr);
        ::SetTimer(hWnd, TIMER_RAIN, kRainPeriod, nullptr);
        return true;
    }

    // The same with bitmap resource nIDResource of the program's own module.
    bool StartEffectFromResource(UINT nIDResource, const POINT& origin) {
        CImage image;
        image.Attach(static_cast<HBITMAP>(::LoadImageW(CAtlBaseModule::GetModuleInstance(),
                                                       MAKEINTRESOURCEW(nIDResource), IMAGE_BITMAP, 0, 0,
                                                       LR_CREATEDIBSECTION)));
        return StartEffect(image, origin);
    }

    void OnTimer(UINT_PTR nIDEvent) {
        if (nIDEvent == TIMER_STEP) {
            m_water.Advance();
            HWND hWnd = Host()->m_hWnd;
            HDC hDC = ::GetDC(hWnd);
            m_renderer.Present(CPoint(m_rcEffect.left, m_rcEffect.top), hDC);
            ::ReleaseDC(hWnd, hDC);
        } else if (nIDEvent == TIMER_RAIN) {
            // The row's random number is taken before the column's. Both ranges include one past the
            // last cell; Splash clips.
            const int dy = ::rand() % (m_rcEffect.bottom - m_rcEffect.top + 1);
            const int dx = ::rand() % (m_rcEffect.right - m_rcEffect.left + 1);
            m_water.Splash(dx, dy, kRainRadius, kRainHeight, m_water.m_nPage);
        }
    }

    void OnMouseMove(UINT nFlags, CPoint point) {
        if (::PtInRect(&m_rcEffect, point) != TRUE)
            return;
        // Rows of the field count up from the bottom of the rectangle, as the surface is drawn, from
        // its bottom edge: the rectangle's last row is field row 1, and its top row one past the last.
        const CPoint field(point.x - m_rcEffect.left, m_rcEffect.bottom - point.y);
        if (nFlags & MK_LBUTTON)
            m_water.Stir(field, kDragStirRadius, kDragStirHeight);
        else
            m_water.Stir(field, kHoverStirRadius, kHoverStirHeight);
    }

protected:
    CRenderer m_renderer;
    CWaterEffect m_water;
    RECT m_rcEffect;

public:
    BEGIN_MSG_MAP_EX(WaterEffectImplBase)
    MSG_WM_TIMER(OnTimer)
    MSG_WM_MOUSEMOVE(OnMouseMove)
    END_MSG_MAP()

private:
    // Frees whatever part of the surface and the field was built: a surface of no size has neither.
    void DropSurface() {
        m_renderer.Empty();
        m_water.AttachSurface(&m_renderer);
    }

    // The host window lives in T, of which this mix-in is a part.
    T* Host() { return static_cast<T*>(this); }
};
