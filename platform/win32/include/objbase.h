// <objbase.h>: COM start-up.
#pragma once

#include <windows.h>

#include "win32/com.h"
