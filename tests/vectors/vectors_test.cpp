// The core against the vectors file written by an x86-64 build: every text's
// value bit for bit (or its rejection and message), every calculation's text
// (or its exception class and message), every single operation's result bit
// for bit.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "calculation/errors.h"
#include "calculation/extended.h"
#include "calculation/number_text.h"
#include "calculation/tyre_height.h"
#include "extended_hex.h"

namespace {

// Splits at each tab and keeps empty fields, so a line with n tabs gives n + 1 fields and an empty
// line gives one empty field.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    // The rest after the last tab, which is empty when the line ends in a tab.
    fields.push_back(line.substr(start));
    return fields;
}

// Undoes the generator's escapes: \\, \t and \xHH.
std::string Unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is copied as it stands.
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
        } else if (s[i + 1] == 't') {
            out += '\t';
            // Both digits must be there: "\x2C" becomes a comma, while the cut-off "\x4" falls to
            // the last branch and gives "x4".
            ++i;
        } else if (s[i + 1] == 'x' && i + 3 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 2, 2), nullptr, 16));
            // With the loop's own step this passes the four characters of the escape.
            i += 3;
        } else {
            // Turns a doubled backslash into one; any other escaped character stands for itself.
            out += s[i + 1];
            ++i;
        }
    }
    return out;
}

// The value's bits as the file writes them: sign and exponent, a tab, the
// significand.
std::string Image(calculation::Extended x) {
    // Four digits, a tab, sixteen digits and the closing zero take 22 characters.
    char text[24];
    std::snprintf(text, sizeof text, "%04X\t%016llX", unsigned{x.SignAndExponent()},
                  static_cast<unsigned long long>(x.Significand()));
    return text;
}

// Runs the call inside the try and puts its result or exception into the form of the file's
// records, so that one string comparison covers the kind of outcome, the class and the message. An
// exception of another type passes through and fails the test.
template <typename Call>
std::string Outcome(Call call) {
    try {
        return "=\t" + call();
    } catch (const calculation::EConvertError& e) {
        return "!\tEConvertError\t" + e.Message();
    } catch (const calculation::EOverflow& e) {
        return "!\tEOverflow\t" + e.Message();
    } catch (const calculation::EInvalidOp& e) {
        return "!\tEInvalidOp\t" + e.Message();
    }
}

TEST(Vectors, EveryTextAndCalculationGivesTheRecordedResult) {
    std::ifstream in(TYREHEIGHT_VECTORS_FILE, std::ios::binary);
    ASSERT_TRUE(in) << "cannot read " << TYREHEIGHT_VECTORS_FILE;

    int lineNumber = 0;
    int mismatches = 0;
    // Each kind of record must be present, so that none of the branches
    // below goes untried.
    int accepted = 0, rejected = 0, heights = 0, overflows = 0, invalid = 0, badTexts = 0,
        operations = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        const auto f = Fields(line);
        // The branches read f[1] to f[3] without a check of their own; an empty line stops the
        // test here.
        ASSERT_GE(f.size(), 4u) << "line " << lineNumber;
        std::string got;
        std::string expected;
        // The separator is shared state that outlasts a record, so it is set from the record
        // before its text is read.
        if (f[0] == "text" || f[0] == "calc") calculation::SetDecimalSeparator(Unescape(f[1]));
        if (f[0] == "oper" && f.size() == 7 && f[1].size() == 1) {
            got = "=\t" + Image(testing_support::ApplyOperator(
                              f[1][0], testing_support::ExtendedFromHex(f[2]),
                              testing_support::ExtendedFromHex(f[3])));
            // The result always starts with "=", so f[4] must be "=" for a match.
            expected = f[4] + "\t" + f[5] + "\t" + f[6];
            ++operations;
        } else if (f[0] == "text" && f.size() >= 5) {
            const std::string text = Unescape(f[2]);
            got = Outcome([&] { return Image(calculation::TextToReal(text)); });
            // An accepted text has the two halves of the image in f[4] and f[5]; a rejected one
            // has the class and the escaped message. The branch ensures only five fields, hence
            // the checked access to the sixth.
            expected = f[3] + "\t" +
                       (f[3] == "=" ? f[4] + "\t" + f.at(5) : f[4] + "\t" + Unescape(f.at(5)));
            (f[3] == "=" ? accepted : rejected)++;
        } else if (f[0] == "calc" && f.size() >= 7) {
            const std::string w = Unescape(f[2]), p = Unescape(f[3]), d = Unescape(f[4]);
            got = Outcome([&] { return calculation::CalculateTyreHeight(w, p, d); });
            expected =
                f[5] == "=" ? "=\t" + Unescape(f[6]) : "!\t" + f[6] + "\t" + Unescape(f.at(7));
            // Counted by the recorded outcome, not the one obtained, so the counters show what the
            // file covers even when results differ.
            if (f[5] == "=") ++heights;
            if (f[5] == "!" && f[6] == "EOverflow") ++overflows;
            if (f[5] == "!" && f[6] == "EInvalidOp") ++invalid;
            if (f[5] == "!" && f[6] == "EConvertError") ++badTexts;
        } else {
            // A record of a known kind with too few fields ends up here too.
            FAIL() << "line " << lineNumber
                   << " is neither a text, a calculation nor an operation: " << line;
        }
        if (got != expected) {
            // The first few in full; a broken platform would fail them all.
            if (++mismatches <= 20) {
                ADD_FAILURE() << "line " << lineNumber << ": " << line << "\n  got: " << got
                              << "\n  expected: " << expected;
            }
        }
    }
    // An empty file also has no mismatches; the counts below make it fail.
    EXPECT_EQ(mismatches, 0) << "of " << lineNumber << " records";
    EXPECT_GT(accepted, 0);
    EXPECT_GT(rejected, 0);
    EXPECT_GT(heights, 0);
    EXPECT_GT(overflows, 0);
    EXPECT_GT(invalid, 0);
    EXPECT_GT(badTexts, 0);
    EXPECT_GT(operations, 0);
    // Later tests in the same process would otherwise start with the last record's separator.
    calculation::SetDecimalSeparator(".");
}

}  // namespace
