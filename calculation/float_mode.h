#pragma once
// Puts the x87 unit into the mode the calculation is defined in: round to
// nearest (ties to even), 64-bit significand, exceptions masked (overflow is
// detected by testing results, not by traps).

namespace calculation {

void SetFloatingPointMode();

}  // namespace calculation
