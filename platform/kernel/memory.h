// Internal switches of the memory services, for tests.
#pragma once

namespace w16 {

// Makes the next n allocations and reallocations of the Global and Local
// families fail as if memory were exhausted (0 switches it off).
void FailNextAllocations(int n);

}  // namespace w16
