#pragma once
// Puts the floating-point hardware into its usual mode: round to nearest
// (ties to even), on x86 also the x87 unit's 64-bit significand with every
// exception masked. The shells call it at start-up. The calculation's results
// do not depend on it (its arithmetic is done in integers, see extended.h);
// it serves whatever else in the process uses floating point.

namespace calculation {

void SetFloatingPointMode();

}  // namespace calculation
