// Ids of the integration tests' resources (test_resources.rc).
#pragma once

#define IDD_TEST_THREE 100 // three push buttons, OK default, 317 x 95 DLU
#define IDD_TEST_OWNED 101 // OK and Cancel, for a dialog owned by another
#define IDD_TEST_MISSING 999
#define IDC_TEST_THIRD 100
