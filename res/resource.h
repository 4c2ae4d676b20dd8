// Resource ids, shared by the resource script and the program's code.
#pragma once

#define IDI_WATER_APP 128
#define IDD_WATER_MAIN 129
#define IDB_WATER_BANNER 201
#define IDD_WATER_DEMO 202

// Command ids
#define ID_ANOTHER_DEMO 57664
