// Stands for code above our Windows layer (it links what app/ links); the layering test preprocesses
// other includes with this target's include folders and definitions.
#include <windows.h>
