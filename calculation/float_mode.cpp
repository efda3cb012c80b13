#include "calculation/float_mode.h"

#include <cfenv>

namespace calculation {

void SetFloatingPointMode() {
    // Pending flags under unmasked traps would fire at the next x87 instruction.
    std::feclearexcept(FE_ALL_EXCEPT);
#if (defined(__i386__) || defined(__x86_64__)) && defined(__GNUC__)
    // x87 control word: precision control (bits 8-9) 11 = 64-bit significand,
    // rounding control (bits 10-11) 00 = nearest, bits 0-5 mask the six exceptions.
    unsigned short cw = 0;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    cw = static_cast<unsigned short>((cw & ~0x0F3Fu) | 0x0300u | 0x003Fu);
    __asm__ volatile("fldcw %0" : : "m"(cw));
#endif
    // The SSE unit too (and the only unit elsewhere).
    std::fesetround(FE_TONEAREST);
}

}  // namespace calculation
