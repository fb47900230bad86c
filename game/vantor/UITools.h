#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

namespace Vantor::UI::Tools {

/// Small helpers of the interface: whether the pointer is over it, and large numbers written
/// short (1.23K, 45.6M). Numbers are written the same on every machine, "," between groups of
/// digits and "." before decimals, whatever the system's locale.
class UITools {
public:
    UITools() = delete;

    /// True when an element of the interface is under the pointer; false without an interface.
    static bool IsPointerOverUI();

    /// `value` shortened with a suffix (K, M, B, T, Qa, Qi) from 1000 up: two decimals at most,
    /// one from 100K, 100M, 10B, 10T and 10Qa on, trailing zeros dropped. Below 1000, and for
    /// every negative value, the whole number with group separators.
    static std::string ShrinkWorker(std::int64_t value);

    /// ShrinkWorker of `value` as a 64-bit integer: fractions rounded to the nearest, halves to
    /// the even one; values beyond the 64-bit range saturate at its ends, NaN counts as 0.
    template <class T>
    requires std::is_arithmetic_v<T>
    static std::string ToMoneyFormat(T value) {
        using Limits = std::numeric_limits<std::int64_t>;
        if constexpr (std::is_floating_point_v<T>) {
            return ShrinkWorker(RoundToInt64(static_cast<long double>(value)));
        } else if constexpr (std::is_unsigned_v<T>) {
            return ShrinkWorker(value > static_cast<std::uint64_t>(Limits::max())
                                    ? Limits::max()
                                    : static_cast<std::int64_t>(value));
        } else if constexpr (sizeof(T) > sizeof(std::int64_t)) {
            return ShrinkWorker(value > Limits::max()   ? Limits::max()
                                : value < Limits::min() ? Limits::min()
                                                        : static_cast<std::int64_t>(value));
        } else {
            return ShrinkWorker(static_cast<std::int64_t>(value));
        }
    }

private:
    /// Nearest integer, halves to even, saturated; NaN gives 0.
    static std::int64_t RoundToInt64(long double value);
};

}  // namespace Vantor::UI::Tools
