#include "calculation/float_mode.h"

#include <cfenv>

#if __has_include(<fpu_control.h>)
#include <fpu_control.h>
#else
// MinGW has no <fpu_control.h>, and its _controlfp cannot set the x87
// precision on x64. The control word's fields as glibc names them for x86,
// read and written with the same two instructions.
using fpu_control_t = unsigned short;
#define _FPU_EXTENDED 0x300
#define _FPU_RC_NEAREST 0x000
#define _FPU_RC_ZERO 0xC00
#define _FPU_MASK_IM 0x01
#define _FPU_MASK_DM 0x02
#define _FPU_MASK_ZM 0x04
#define _FPU_MASK_OM 0x08
#define _FPU_MASK_UM 0x10
#define _FPU_MASK_PM 0x20
#define _FPU_GETCW(cw) __asm__ __volatile__("fnstcw %0" : "=m"(cw))
#define _FPU_SETCW(cw) __asm__ __volatile__("fldcw %0" : : "m"(cw))
#endif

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
