// TextToReal: the short path first, then the general scan with its exact
// paths in order of cost.

#include <string>

#include "digits.h"
#include "calculation/errors.h"
#include "exact_decimal.h"
#include "calculation/number_text.h"
#include "scanner.h"
#include "separator_bytes.h"
#include "short_path.h"

namespace calculation {

namespace {

[[noreturn]] void ThrowNotANumber(const std::string& text) {
    throw EConvertError("'" + text + "' is not a valid floating point value");
}

Extended Signed(bool negative, const Extended& x) { return negative ? -x : x; }

// The general path: any length, any exponent. Out of line, so the short
// path's caller does not set up this one's frame.
[[gnu::noinline]] Extended GeneralTextToReal(const std::string& text) {
    detail::ScannedNumber n;
    if (!detail::Scan(text, detail::separatorBytes.View(), n)) ThrowNotANumber(text);

    if (n.lastNonzero == 0) return Signed(n.negative, Extended());

    // Drop trailing zeros: value = (first `count` significant digits) * 10^e.
    const std::int64_t count = n.lastNonzero;
    const std::int64_t e = n.exponent10 + (n.significant - count);
    const std::int64_t magnitude = count + e;  // 10^(magnitude-1) <= value < 10^magnitude

    // 10^4933 is above the largest value (1.19 x 10^4932); 10^-4951 is below
    // half the smallest subnormal (2^-16446, about 1.82 x 10^-4951).
    if (magnitude > 4933) ThrowNotANumber(text);
    if (magnitude <= -4951) return Signed(n.negative, Extended());

    if (count <= 19) {
        // Zeros collected after the last nonzero digit come off (rarely: the
        // division is worth avoiding).
        const std::uint64_t d =
            n.headCount == count ? n.head : n.head / detail::kPow10U[n.headCount - count];
        const Extended x = detail::TryShortPath(d, e);
        if (detail::IsShort(x)) return Signed(n.negative, x);
    }

    // Up to 38 digits and a moderate exponent: exact in fixed-width integers.
    if (count <= 38) {
        // All collected digits (zeros after the last nonzero included).
        const std::int64_t collected = n.headCount + n.tailCount;
        const std::int64_t eCollected = n.exponent10 + (n.significant - collected);
        if (eCollected >= -detail::kMaxExactPow10 && eCollected <= detail::kMaxExactPow10) {
            const detail::U128 d =
                detail::MultiplyWide(n.head, detail::kPow10U[n.tailCount]) + n.tail;
            return detail::WideDecimalToExtended(d, static_cast<int>(eCollected), n.negative);
        }
    }

    // Exact fallback for long digit strings and large exponents.
    Extended x;
    if (!detail::DecimalToExtended({n.integerDigits, n.fractionDigits}, count, e, n.negative, x))
        ThrowNotANumber(text);
    return x;
}

}  // namespace

Extended TextToReal(const std::string& text) {
    const Extended quick = detail::TryShortText(text, detail::separatorBytes.View());
    if (detail::IsShort(quick)) return quick;
    return GeneralTextToReal(text);
}

}  // namespace calculation
