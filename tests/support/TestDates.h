#pragma once
// Dates in tests: the process's time zone pinned for one test, and the
// milliseconds since 1970 of a calendar time.
#include <cstdlib>
#include <ctime>
#include <string>

// Pins the process's time zone for one test (dates are shown in it) and puts
// the old one back afterwards.
class PinnedTimeZone {
public:
    explicit PinnedTimeZone(const char* zone = "Asia/Shanghai") {
        if (const char* old = std::getenv("TZ")) {
            hadOld_ = true;
            old_ = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~PinnedTimeZone() {
        if (hadOld_) setenv("TZ", old_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    PinnedTimeZone(const PinnedTimeZone&) = delete;
    PinnedTimeZone& operator=(const PinnedTimeZone&) = delete;

private:
    bool hadOld_ = false;
    std::string old_;
};

inline std::tm calendarTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// Milliseconds since 1970 of a time on the device's clock (its time zone).
inline double localMillis(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    std::tm t = calendarTime(year, month, day, hour, minute, second);
    t.tm_isdst = -1;
    return (double)std::mktime(&t) * 1000.0;
}

// Milliseconds since 1970 of a UTC date and time.
inline double utcMillis(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    std::tm t = calendarTime(year, month, day, hour, minute, second);
    return (double)timegm(&t) * 1000.0;
}
