// The web front end's shell, the page's side of the program in WebAssembly:
// preparing the calculation, the click handler and the title. The page's
// script calls these plain C functions with texts in the module's memory; no
// C++ exception crosses into JavaScript: what a calculation raises comes back
// as its kind and the error box's text.

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

#include "calculation/errors.h"
#include "calculation/tyre_height.h"
#include "rules/dispatch.h"
#include "rules/error_text.h"
#include "rules/separator.h"
#include "rules/title.h"

namespace {

// The program's name, as the installed desktop program gets its title from it.
constexpr std::u16string_view kProgramName = u"tyreheight";

// What the last calculation left for the page to read.
std::string result;        // UTF-8
std::u16string errorText;  // the error box's text

// What tyreheight_calculate returns.
enum Outcome : int {
    kDone = 0,
    kConvertError = 1,  // calculation::EConvertError
    kOverflow = 2,      // calculation::EOverflow
    kInvalidOp = 3,     // calculation::EInvalidOp
    kOtherError = 4,    // anything else (out of memory, "Unknown exception")
};

Outcome KindOf(const std::exception& error) {
    if (dynamic_cast<const calculation::EConvertError*>(&error)) return kConvertError;
    if (dynamic_cast<const calculation::EOverflow*>(&error)) return kOverflow;
    if (dynamic_cast<const calculation::EInvalidOp*>(&error)) return kInvalidOp;
    return kOtherError;
}

// The program's name is ASCII: lower-casing its letters is all the title
// rule needs here.
std::u16string LowerAscii(std::u16string_view text) {
    std::u16string lowered(text);
    for (char16_t& unit : lowered)
        if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
    return lowered;
}

// The application title, derived once.
const std::u16string& Title() {
    static const std::u16string title =
        rules::TitleFromPath(kProgramName, rules::kPosixSeparators, LowerAscii);
    return title;
}

}  // namespace

extern "C" {

// Start-up, with the browser language's decimal-point text (UTF-16, `length`
// units): the calculation prepared as every shell prepares it.
void tyreheight_start(const char16_t* decimalPoint, std::size_t length) {
    rules::PrepareCalculation(std::u16string_view(decimalPoint, length));
}

// The language's decimal-point text again, when the language changes.
void tyreheight_set_decimal_point(const char16_t* decimalPoint, std::size_t length) {
    rules::UseDecimalPoint(std::u16string_view(decimalPoint, length));
}

// Button1's click: the three box texts (UTF-8, with their lengths). Returns
// kDone with the height in tyreheight_result(), or the error's kind with the
// box text in tyreheight_error_text().
int tyreheight_calculate(const char* width, std::size_t widthLength, const char* profile,
                         std::size_t profileLength, const char* diameter,
                         std::size_t diameterLength) {
    Outcome outcome = kDone;
    rules::Dispatch(
        [&] {
            result = calculation::CalculateTyreHeight(std::string(width, widthLength),
                                                      std::string(profile, profileLength),
                                                      std::string(diameter, diameterLength));
        },
        [&](const std::exception& error) {
            outcome = KindOf(error);
            errorText = rules::ErrorBoxText(error);
        });
    return outcome;
}

const char* tyreheight_result() { return result.c_str(); }
std::size_t tyreheight_result_length() { return result.size(); }

const char16_t* tyreheight_error_text() { return errorText.data(); }
std::size_t tyreheight_error_length() { return errorText.size(); }

// The error boxes' caption.
const char16_t* tyreheight_title() { return Title().data(); }
std::size_t tyreheight_title_length() { return Title().size(); }

}  // extern "C"
