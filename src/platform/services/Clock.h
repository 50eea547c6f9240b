#pragma once
// The device clock in local time. Tests use FakeClock so "09:05 on 7 March" is exact.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace tb {

// A moment as the local wall clock shows it. The offset from UTC is kept with it, so
// adding hours and comparing work on the moment itself.
class LocalTime {
  public:
    LocalTime() = default;
    // From a wall-clock reading; month 1-12, day 1-31, hour 0-23. Out-of-range fields
    // roll over (31 April is 1 May).
    static LocalTime fromFields(int year, int month, int day, int hour, int minute, int second,
                                int utcOffsetSeconds = 0);
    static LocalTime fromEpoch(std::int64_t secondsSinceEpoch, int utcOffsetSeconds = 0);

    int year() const { return year_; }
    int month() const { return month_; }
    int day() const { return day_; }    // day of the month
    int hour() const { return hour_; }  // 0-23
    int hour12() const;                 // 1-12
    int minute() const { return minute_; }
    int second() const { return second_; }
    // "AM" before noon, "PM" from noon.
    std::string_view amPm() const { return hour_ < 12 ? "AM" : "PM"; }
    int utcOffsetSeconds() const { return offset_; }
    std::int64_t secondsSinceEpoch() const { return epoch_; }

    // Keeps the UTC offset (a daylight-saving change in between is not applied).
    LocalTime addHours(int hours) const { return addSeconds(std::int64_t{hours} * 3600); }
    LocalTime addSeconds(std::int64_t seconds) const { return fromEpoch(epoch_ + seconds, offset_); }

    // dd d MM M yyyy yy HH H hh h mm m ss s tt; anything else is copied, and text in
    // single quotes is copied as it stands.
    std::string format(std::string_view pattern) const;
    // 2024-03-07T09:05:03+01:00
    std::string iso8601() const;

    friend bool operator==(const LocalTime& a, const LocalTime& b) { return a.epoch_ == b.epoch_; }
    friend std::strong_ordering operator<=>(const LocalTime& a, const LocalTime& b) {
        return a.epoch_ <=> b.epoch_;
    }

  private:
    std::int64_t epoch_ = 0;
    int offset_ = 0;
    int year_ = 1970, month_ = 1, day_ = 1, hour_ = 0, minute_ = 0, second_ = 0;
};

class IClock {
  public:
    virtual ~IClock() = default;
    virtual LocalTime now() const = 0;
};

class SystemClock : public IClock {
  public:
    LocalTime now() const override;
};

class FakeClock : public IClock {
  public:
    explicit FakeClock(LocalTime t = LocalTime::fromFields(2024, 3, 7, 9, 5, 3)) : now_(t) {}
    LocalTime now() const override { return now_; }
    void set(LocalTime t) { now_ = t; }
    void advanceSeconds(std::int64_t s) { now_ = now_.addSeconds(s); }
    void advanceHours(int h) { now_ = now_.addHours(h); }

  private:
    LocalTime now_;
};

}  // namespace tb
