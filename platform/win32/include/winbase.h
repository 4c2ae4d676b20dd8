// The program's module and thread: its entry point, the resources embedded in it, and the images loaded from
// them. Offers: GetModuleHandleW(NULL) (the program's own module), FindResourceW / FindResourceExW (integer
// ids and integer types, language 0x0409 or neutral), LoadResource, LockResource, SizeofResource, LoadImageW
// (IMAGE_BITMAP as a DIB section keeping the resource's depth, colour table and orientation; IMAGE_ICON at
// a requested size, from the group's best image, scaled when no image has that size), DestroyIcon;
// GetCurrentThreadId; the declaration of wWinMain, which the program defines.
// Leaves out: named resources and types given as strings, other modules, cursors, OEM images (a null
// instance in LoadImageW), LR_LOADFROMFILE, LR_SHARED, LR_DEFAULTSIZE, device-dependent bitmaps (every
// bitmap loads as a DIB section), stretching bitmaps, PNG-compressed icon images, updating resources.
#pragma once

#include "windef.h"

#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)
#define RT_VERSION MAKEINTRESOURCEW(16)
#define RT_MANIFEST MAKEINTRESOURCEW(24)

#define IMAGE_BITMAP 0
#define IMAGE_ICON 1

#define LR_DEFAULTCOLOR 0x00000000
#define LR_LOADFROMFILE 0x00000010
#define LR_CREATEDIBSECTION 0x00002000

#define ERROR_MOD_NOT_FOUND 126
#define ERROR_RESOURCE_LANG_NOT_FOUND 1815

HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName);
HRSRC WINAPI FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType);
HRSRC WINAPI FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage);
HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID WINAPI LockResource(HGLOBAL hResData);
DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo);
HANDLE WINAPI LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad);
BOOL WINAPI DestroyIcon(HICON hIcon);

// The calling thread's identifier: never 0, unique among the running threads and processes, the same
// for the thread's whole life.
DWORD WINAPI GetCurrentThreadId();

// The program's entry point, called by the process start-up (platform/winmain/) with the program's
// module, no previous instance, the command line after the program's name, and SW_SHOWDEFAULT.
int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nShowCmd);
