/*
 * Converts between wall-clock fields, seconds since the epoch and text. Both ways of making a
 * LocalTime end in fromEpoch, which derives the fields from the moment plus its UTC offset, so the
 * fields and the moment agree. The system clock supplies the current moment with the offset in
 * force on the device.
 */
#include "platform/services/Clock.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

namespace tb {
namespace {

constexpr std::int64_t kDay = 86400;

// Rounds towards minus infinity where plain division rounds towards zero: -1 / 86400 gives -1
// here, not 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

LocalTime LocalTime::fromFields(int year, int month, int day, int hour, int minute, int second,
                                int utcOffsetSeconds) {
    using namespace std::chrono;
    // Months are counted from zero so that they carry into the year: month 14 of 2024 becomes
    // February 2025, and month 0 becomes December 2023.
    std::int64_t m0 = std::int64_t{month} - 1;
    std::int64_t y = year + floorDiv(m0, 12);
    unsigned m = static_cast<unsigned>(m0 - floorDiv(m0, 12) * 12) + 1;
    sys_days first{std::chrono::year{static_cast<int>(y)} / std::chrono::month{m} / 1};
    // The day is added as a count from the first of the month, which makes 31 April come out as 1
    // May.
    std::int64_t days = first.time_since_epoch().count() + (std::int64_t{day} - 1);
    std::int64_t local = days * kDay + std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second;
    // Local time minus the offset is UTC: 09:05 at +3600 is 08:05 UTC.
    return fromEpoch(local - utcOffsetSeconds, utcOffsetSeconds);
}

LocalTime LocalTime::fromEpoch(std::int64_t secondsSinceEpoch, int utcOffsetSeconds) {
    using namespace std::chrono;
    LocalTime t;
    t.epoch_ = secondsSinceEpoch;
    t.offset_ = utcOffsetSeconds;
    std::int64_t local = secondsSinceEpoch + utcOffsetSeconds;
    // Flooring keeps rest within 0 to 86399 before 1970 too: local second -1 is day -1 with rest
    // 86399, or 23:59:59.
    std::int64_t days = floorDiv(local, kDay);
    std::int64_t rest = local - days * kDay;
    year_month_day ymd{sys_days{std::chrono::days{days}}};
    t.year_ = static_cast<int>(ymd.year());
    t.month_ = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day_ = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.hour_ = static_cast<int>(rest / 3600);
    t.minute_ = static_cast<int>(rest / 60 % 60);
    t.second_ = static_cast<int>(rest % 60);
    return t;
}

int LocalTime::hour12() const {
    int h = hour_ % 12;
    return h == 0 ? 12 : h;
}

std::string LocalTime::format(std::string_view pattern) const {
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c == '\'') {
            std::size_t end = pattern.find('\'', i + 1);
            // An unclosed quote copies everything up to the end of the pattern.
            if (end == std::string_view::npos) end = pattern.size();
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        // A backslash copies the next character as it stands; one at the very end falls through
        // and is copied itself.
        if (c == '\\' && i + 1 < pattern.size()) {
            out += pattern[i + 1];
            i += 2;
            continue;
        }
        std::size_t n = 1;
        while (i + n < pattern.size() && pattern[i + n] == c) ++n;
        // A single letter gives no padding and longer runs pad to two digits: on day 7, d gives 7
        // and dd gives 07.
        auto number = [&](int value) { out += n >= 2 ? fmt::format("{:02}", value) : std::to_string(value); };
        switch (c) {
            case 'd':
                number(day_);
                break;
            case 'M':
                number(month_);
                break;
            case 'H':
                number(hour_);
                break;
            case 'h':
                number(hour12());
                break;
            case 'm':
                number(minute_);
                break;
            case 's':
                number(second_);
                break;
            case 'y':
                // The second remainder keeps the result in 0 to 99 for negative years.
                if (n <= 2)
                    out += fmt::format("{:02}", ((year_ % 100) + 100) % 100);
                else
                    out += fmt::format("{:0{}}", year_, n);
                break;
            case 't':
                out.append(n == 1 ? amPm().substr(0, 1) : amPm());
                break;
            default:
                out.append(n, c);
                break;
        }
        i += n;
    }
    return out;
}

std::string LocalTime::iso8601() const {
    // The sign is written apart from the digits, so -5400 gives -01:30.
    int off = offset_ < 0 ? -offset_ : offset_;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}{:02}:{:02}", year_, month_, day_, hour_,
                       minute_, second_, offset_ < 0 ? '-' : '+', off / 3600, off / 60 % 60);
}

LocalTime SystemClock::now() const {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    // Without a local conversion the moment is kept and shown as UTC.
    if (!localtime_r(&t, &tm)) return LocalTime::fromEpoch(t, 0);
    return LocalTime::fromEpoch(t, static_cast<int>(tm.tm_gmtoff));
}

}  // namespace tb
