// <windowsx.h>: the message-parameter helpers (GET_X_LPARAM, GET_Y_LPARAM), which our types.h holds.
#pragma once

#include <windows.h>
