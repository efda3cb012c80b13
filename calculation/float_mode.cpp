#include "calculation/float_mode.h"

#include <cfenv>
#include <fpu_control.h>

namespace calculation {

void SetFloatingPointMode() {
    // Pending flags under unmasked traps would fire at the next x87 instruction.
    std::feclearexcept(FE_ALL_EXCEPT);
    fpu_control_t cw;
    _FPU_GETCW(cw);
    // _FPU_EXTENDED and _FPU_RC_ZERO are the full precision and rounding fields.
    cw &= static_cast<fpu_control_t>(~(_FPU_EXTENDED | _FPU_RC_ZERO));
    cw |= _FPU_EXTENDED | _FPU_RC_NEAREST | _FPU_MASK_IM | _FPU_MASK_DM | _FPU_MASK_ZM |
          _FPU_MASK_OM | _FPU_MASK_UM | _FPU_MASK_PM;
    _FPU_SETCW(cw);
    // The SSE unit too, for anything the compiler does in double or float.
    std::fesetround(FE_TONEAREST);
}

}  // namespace calculation
