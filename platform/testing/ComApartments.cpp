// Test hook: reads the count that module/Com.cpp keeps.
#include "testing/ComApartments.h"

#include "module/ComApartment.h"

namespace win32::detail {

int ComApartmentCount() {
    return t_comApartments;
}

} // namespace win32::detail
