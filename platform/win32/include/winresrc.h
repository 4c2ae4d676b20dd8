// Window styles, dialog styles, control styles and the standard command ids.
// Only #defines: the resource compiler includes this file as well as C++.
#pragma once

// Window styles
#define WS_OVERLAPPED 0x00000000
#define WS_POPUP 0x80000000
#define WS_CHILD 0x40000000
#define WS_MINIMIZE 0x20000000
#define WS_VISIBLE 0x10000000
#define WS_DISABLED 0x08000000
#define WS_CLIPSIBLINGS 0x04000000
#define WS_CLIPCHILDREN 0x02000000
#define WS_CAPTION 0x00C00000
#define WS_SYSMENU 0x00080000
#define WS_GROUP 0x00020000
#define WS_TABSTOP 0x00010000
#define WS_MINIMIZEBOX 0x00020000
#define WS_MAXIMIZEBOX 0x00010000

// Dialog styles
#define DS_ABSALIGN 0x0001
#define DS_SETFONT 0x0040
#define DS_MODALFRAME 0x0080
#define DS_FIXEDSYS 0x0008
#define DS_CENTER 0x0800

// Button styles
#define BS_PUSHBUTTON 0x00000000
#define BS_DEFPUSHBUTTON 0x00000001
#define BS_TYPEMASK 0x0000000F

// Static styles
#define SS_LEFT 0x00000000
#define SS_CENTER 0x00000001
#define SS_RIGHT 0x00000002
#define SS_NOPREFIX 0x00000080

// Standard command ids
#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7

// Version block values
#define VS_VERSION_INFO 1
#define VS_FFI_FILEFLAGSMASK 0x0000003F
#define VOS__WINDOWS32 0x00000004
#define VFT_APP 0x00000001
#define VFT2_UNKNOWN 0x00000000

// Resource types, for the resource script (C++ gets RT_MANIFEST as a resource name from winbase.h)
#ifdef RC_INVOKED
#define RT_MANIFEST 24
#endif
#define CREATEPROCESS_MANIFEST_RESOURCE_ID 1

#define LANG_ENGLISH 0x09
#define SUBLANG_ENGLISH_US 0x01
