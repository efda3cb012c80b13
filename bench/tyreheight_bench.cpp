// The core's speed against the C library, measured in one run:
//   - TextToReal against glibc strtold_l (C locale) on typical box texts;
//   - CalculateTyreHeight end to end against a baseline doing the same work
//     with the C library (three strtold_l, the same arithmetic, snprintf).
// Besides Google Benchmark's table it prints each pair as a ratio, so the
// figures are comparable across machines. Nothing here is asserted.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "calculation/float_mode.h"
#include "calculation/number_text.h"
#include "calculation/tyre_height.h"

namespace {

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// No comma locale is guaranteed to exist on the machine, so strtold_l always
// reads the C locale and gets the comma texts with "." in place of ",".
std::string WithDot(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

struct Conversion {
    const char* label;
    std::string text;   // as the box holds it, "," as the separator
    std::string cText;  // the same for strtold_l
};

struct Calculation {
    const char* label;
    std::string width, profile, diameter;
};

const std::vector<Conversion>& Conversions() {
    static const std::vector<Conversion> all = [] {
        std::vector<Conversion> v;
        for (const char* text : {"205", "16,5", " 1,5E15 ", "1234567890,123456789012345"})
            v.push_back({text, text, WithDot(text)});
        return v;
    }();
    return all;
}

const std::vector<Calculation>& Calculations() {
    static const std::vector<Calculation> all = {
        {"205/55/16", "205", "55", "16"},
        {"205/55/16,5", "205", "55", "16,5"},
        {"1,5E15/50/0", "1,5E15", "50", "0"},
    };
    return all;
}

void BM_TextToReal(benchmark::State& state, const Conversion* c) {
    calculation::SetDecimalSeparator(",");
    for (auto _ : state) {
        calculation::Extended v = calculation::TextToReal(c->text);
        benchmark::DoNotOptimize(v);
    }
}

void BM_strtold_l(benchmark::State& state, const Conversion* c) {
    const locale_t loc = CLocale();
    for (auto _ : state) {
        long double v = strtold_l(c->cText.c_str(), nullptr, loc);
        benchmark::DoNotOptimize(v);
    }
}

void BM_CalculateTyreHeight(benchmark::State& state, const Calculation* c) {
    calculation::SetDecimalSeparator(",");
    for (auto _ : state) {
        std::string h = calculation::CalculateTyreHeight(c->width, c->profile, c->diameter);
        benchmark::DoNotOptimize(h);
    }
}

// The same steps with the C library: conversions, the arithmetic with its
// overflow tests, rounding to nearest-even with the 64-bit range test, and a
// 15-digit general format. It does not check the texts' grammar, so it does
// a little less than the core.
std::string BaselineHeight(const std::string& w, const std::string& p, const std::string& d,
                           locale_t loc) {
    const long double dv = strtold_l(d.c_str(), nullptr, loc);
    const long double t = dv * 25.6L;
    if (std::isinf(t)) return "overflow";
    const long double wv = strtold_l(w.c_str(), nullptr, loc);
    const long double pv = strtold_l(p.c_str(), nullptr, loc);
    long double u = wv * pv;
    if (std::isinf(u)) return "overflow";
    u = u / 100.0L;
    u = u * 2.0L;
    if (std::isinf(u)) return "overflow";
    const long double s = u + t;
    if (std::isinf(s)) return "overflow";
    const long double r = std::nearbyintl(s);
    if (!(r >= -0x1p63L && r < 0x1p63L)) return "invalid";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15Lg", r);
    return buf;
}

void BM_Baseline(benchmark::State& state, const Calculation* c) {
    const locale_t loc = CLocale();
    const std::string w = WithDot(c->width), p = WithDot(c->profile), d = WithDot(c->diameter);
    for (auto _ : state) {
        std::string h = BaselineHeight(w, p, d, loc);
        benchmark::DoNotOptimize(h);
    }
}

// The two steps after the arithmetic, alone, to show where a calculation's
// time goes. The value passes through memory so the compiler cannot fold it.
void BM_RoundHalfEven(benchmark::State& state, calculation::Extended x) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        std::int64_t h = calculation::RoundHalfEven(x);
        benchmark::DoNotOptimize(h);
    }
}

void BM_llrintl(benchmark::State& state, long double x) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        long long h = std::llrintl(x);  // nearest, ties to even in the default mode
        benchmark::DoNotOptimize(h);
    }
}

void BM_RealToText(benchmark::State& state, calculation::Extended x) {
    calculation::SetDecimalSeparator(",");
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        std::string text = calculation::RealToText(x);
        benchmark::DoNotOptimize(text);
    }
}

void BM_snprintf(benchmark::State& state, long double x) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.15Lg", x);
        std::string text = buf;
        benchmark::DoNotOptimize(text);
    }
}

struct Pair {
    std::string label;
    std::string ours, baseline;
    std::string baselineName;
};

std::vector<Pair>& Pairs() {
    static std::vector<Pair> pairs;
    return pairs;
}

void RegisterAll() {
    for (const Conversion& c : Conversions()) {
        const std::string ours = "TextToReal(\"" + c.text + "\")";
        const std::string base = "strtold_l(\"" + c.cText + "\")";
        benchmark::RegisterBenchmark(ours.c_str(), BM_TextToReal, &c);
        benchmark::RegisterBenchmark(base.c_str(), BM_strtold_l, &c);
        Pairs().push_back({"TextToReal \"" + c.text + "\"", ours, base, "strtold_l"});
    }
    for (const Calculation& c : Calculations()) {
        const std::string ours = std::string("CalculateTyreHeight(") + c.label + ")";
        const std::string base = std::string("baseline_strtold_l_snprintf(") + c.label + ")";
        benchmark::RegisterBenchmark(ours.c_str(), BM_CalculateTyreHeight, &c);
        benchmark::RegisterBenchmark(base.c_str(), BM_Baseline, &c);
        Pairs().push_back({std::string("CalculateTyreHeight ") + c.label, ours, base, "baseline"});
    }
    using calculation::Extended;
    benchmark::RegisterBenchmark("RoundHalfEven(635.1)", BM_RoundHalfEven,
                                 Extended::FromLongDouble(635.1L));
    benchmark::RegisterBenchmark("llrintl(635.1)", BM_llrintl, 635.1L);
    Pairs().push_back({"RoundHalfEven 635.1", "RoundHalfEven(635.1)", "llrintl(635.1)", "llrintl"});
    benchmark::RegisterBenchmark("RealToText(635)", BM_RealToText,
                                 Extended::FromLongDouble(635.0L));
    benchmark::RegisterBenchmark("snprintf_15Lg(635)", BM_snprintf, 635.0L);
    Pairs().push_back({"RealToText 635", "RealToText(635)", "snprintf_15Lg(635)", "snprintf"});
    benchmark::RegisterBenchmark("RealToText(1,5E15)", BM_RealToText,
                                 Extended::FromLongDouble(1.5e15L));
    benchmark::RegisterBenchmark("snprintf_15Lg(1,5E15)", BM_snprintf, 1.5e15L);
    Pairs().push_back(
        {"RealToText 1,5E15", "RealToText(1,5E15)", "snprintf_15Lg(1,5E15)", "snprintf"});
}

double ToNanoseconds(double t, benchmark::TimeUnit unit) {
    switch (unit) {
    case benchmark::kNanosecond:
        return t;
    case benchmark::kMicrosecond:
        return t * 1e3;
    case benchmark::kMillisecond:
        return t * 1e6;
    case benchmark::kSecond:
        return t * 1e9;
    }
    return t;
}

// A run without timings: Google Benchmark 1.8 replaced Run::error_occurred
// (Debian 12 has 1.7) with Run::skipped, set on errors and on skips alike.
template <typename R>
bool HasNoTimings(const R& run) {
    if constexpr (requires { run.skipped; }) {
        return run.skipped != decltype(run.skipped){};
    } else {
        return run.error_occurred;
    }
}

// The console table as usual, then the ratios of each pair. With
// --benchmark_repetitions the medians are used.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (HasNoTimings(run)) continue;
            const std::string& name = run.run_name.function_name;
            const double ns = ToNanoseconds(run.GetAdjustedCPUTime(), run.time_unit);
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") medians_[name] = ns;
            } else {
                samples_[name].push_back(ns);
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf(
            "\nRatios (CPU time per call, measured in this run; speed-up = baseline/ours):\n");
        for (const Pair& pair : Pairs()) {
            double ours = 0, base = 0;
            if (!Time(pair.ours, ours) || !Time(pair.baseline, base)) continue;
            std::printf(
                "  %-44s ours %8.1f ns  %-9s %8.1f ns  ours/baseline %5.2f  speed-up %5.2fx\n",
                pair.label.c_str(), ours, pair.baselineName.c_str(), base, ours / base,
                base / ours);
        }
        std::fflush(stdout);
    }

private:
    bool Time(const std::string& name, double& ns) const {
        if (auto m = medians_.find(name); m != medians_.end()) {
            ns = m->second;
            return true;
        }
        auto s = samples_.find(name);
        if (s == samples_.end() || s->second.empty()) return false;
        std::vector<double> v = s->second;
        std::sort(v.begin(), v.end());
        ns = v[v.size() / 2];
        return true;
    }

    std::map<std::string, double> medians_;
    std::map<std::string, std::vector<double>> samples_;
};

// The comparison only means something if both sides agree: say so up front.
void PrintAgreement() {
    calculation::SetDecimalSeparator(",");
    std::printf("Agreement before timing (\"same bits\" compares all 80 bits):\n");
    for (const Conversion& c : Conversions()) {
        const calculation::Extended ours = calculation::TextToReal(c.text);
        const long double base = strtold_l(c.cText.c_str(), nullptr, CLocale());
        std::printf("  TextToReal \"%s\": %s\n", c.text.c_str(),
                    ours == calculation::Extended::FromLongDouble(base) ? "same bits as strtold_l"
                                                                        : "DIFFERS from strtold_l");
    }
    for (const Calculation& c : Calculations()) {
        const std::string ours = calculation::CalculateTyreHeight(c.width, c.profile, c.diameter);
        const std::string base =
            BaselineHeight(WithDot(c.width), WithDot(c.profile), WithDot(c.diameter), CLocale());
        std::printf("  CalculateTyreHeight %s: \"%s\" (baseline \"%s\")\n", c.label, ours.c_str(),
                    base.c_str());
    }
    std::printf("\n");
    std::fflush(stdout);
}

// Half a second of the measured work first, so the first benchmark does not
// pay for the processor leaving its idle clock.
void WarmUp() {
    const auto start = std::chrono::steady_clock::now();
    calculation::SetDecimalSeparator(",");
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500)) {
        for (const Calculation& c : Calculations()) {
            std::string h = calculation::CalculateTyreHeight(c.width, c.profile, c.diameter);
            benchmark::DoNotOptimize(h);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    calculation::SetFloatingPointMode();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    PrintAgreement();
    WarmUp();
    RegisterAll();
    // Colours only on a terminal, so a saved log stays plain text.
    RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                                 : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
