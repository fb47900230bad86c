#include "game/vantor/UITools.h"

#include <cmath>

#include "engine/ui/UiSystem.h"

namespace Vantor::UI::Tools {

namespace {

struct Tier {
    std::int64_t bound;
    std::int64_t divisor;
    int decimals;
    const char* suffix;
};

// First tier whose bound the value reaches wins. Each suffix drops to one decimal where its
// quotient would need more than five characters.
constexpr Tier kTiers[] = {
    {1'000'000'000'000'000'000, 1'000'000'000'000'000'000, 2, "Qi"},
    {10'000'000'000'000'000, 1'000'000'000'000'000, 1, "Qa"},
    {1'000'000'000'000'000, 1'000'000'000'000'000, 2, "Qa"},
    {10'000'000'000'000, 1'000'000'000'000, 1, "T"},
    {1'000'000'000'000, 1'000'000'000'000, 2, "T"},
    {10'000'000'000, 1'000'000'000, 1, "B"},
    {1'000'000'000, 1'000'000'000, 2, "B"},
    {100'000'000, 1'000'000, 1, "M"},
    {1'000'000, 1'000'000, 2, "M"},
    {100'000, 1'000, 1, "K"},
    {1'000, 1'000, 2, "K"},
};

// "#,0": the whole number, "," between groups of three digits.
std::string Grouped(std::int64_t value) {
    // The magnitude in unsigned arithmetic, where the most negative value has one.
    std::uint64_t magnitude =
        value < 0 ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string reversed;
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0) {
            reversed += ',';
        }
        reversed += static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude > 0);
    if (value < 0) {
        reversed += '-';
    }
    return {reversed.rbegin(), reversed.rend()};
}

// "0.#" / "0.##" of value / divisor, halves away from zero. Worked out in integers so that
// no binary fraction can tip a half the wrong way (1005 gives 1.01K).
std::string Shortened(std::int64_t value, const Tier& tier) {
    std::int64_t scale = 1;
    for (int i = 0; i < tier.decimals; ++i) {
        scale *= 10;
    }
    const std::int64_t unit = tier.divisor / scale;
    std::int64_t units = value / unit;
    const std::int64_t rest = value % unit;
    if (rest >= unit - rest) {
        ++units;
    }
    std::string text = std::to_string(units / scale);
    std::int64_t fraction = units % scale;
    if (fraction != 0) {
        int decimals = tier.decimals;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --decimals;
        }
        std::string digits = std::to_string(fraction);
        text += '.';
        text.append(static_cast<std::size_t>(decimals) - digits.size(), '0');
        text += digits;
    }
    return text + tier.suffix;
}

}  // namespace

bool UITools::IsPointerOverUI() {
    engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    return ui && ui->IsPointerOverUi();
}

std::string UITools::ShrinkWorker(std::int64_t value) {
    // The top tier is compared as a double: the values just below 10^18 that round up to it
    // are written in Qi too.
    if (static_cast<double>(value) >= 1e18) {
        return Shortened(value, kTiers[0]);
    }
    for (const Tier& tier : kTiers) {
        if (value >= tier.bound) {
            return Shortened(value, tier);
        }
    }
    return Grouped(value);
}

std::int64_t UITools::RoundToInt64(long double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // 2^63 and -2^63 are exact in a long double.
    constexpr long double kTop = 9223372036854775808.0L;
    if (value >= kTop) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (value <= -kTop) {
        return std::numeric_limits<std::int64_t>::min();
    }
    long double whole = std::floor(value);
    const long double fraction = value - whole;
    if (fraction > 0.5L || (fraction == 0.5L && std::fmod(whole, 2.0L) != 0.0L)) {
        whole += 1.0L;
    }
    // A long double just below 2^63 may still hold a half, and round up onto 2^63.
    return whole >= kTop ? std::numeric_limits<std::int64_t>::max()
                         : static_cast<std::int64_t>(whole);
}

}  // namespace Vantor::UI::Tools
