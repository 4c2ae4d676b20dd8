// The C library's pseudo-random numbers as the Windows C library makes them: the program's plain
// rand() and srand() are these (our static library is searched before the system C library).
// Offers: rand (0 to 32767), srand; one state per thread, 1 at thread start, so an unseeded program
// draws 41, 18467, 6334, ... as on Windows.
// Leaves out: RAND_MAX stays the system header's value (the program does not use it); rand_s.
#pragma once

#include <cstdlib>
