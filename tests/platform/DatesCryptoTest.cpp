/*
 * Checks date formatting against patterns in a pinned process time zone, covering long and
 * repeated patterns, printf-style padding, negative and out-of-range times, and the real clock. It
 * then checks Crypto's digests, HMAC, hex encoding and random UUIDs. Each date test pins the zone
 * with PinnedTimeZone, so the results do not depend on the machine's zone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "TestDates.h"
#include "foundation/Crypto.h"
#include "foundation/Dates.h"

namespace {

// 2016-03-05 07:08:09.250 UTC
constexpr double kMillis = 1457161689250.0;

TEST(Dates, FormatsPatternsInTheProcessTimeZone) {
    // CST-8 is eight hours east of UTC, so 07:08:09 UTC formats as 15:08:09 local time.
    PinnedTimeZone zone("CST-8");  // POSIX form: needs no zone files
    // Single letters print unpadded, hh with a gives the 12-hour clock (15 → 03 PM), quoted text
    // is copied literally, and an empty pattern gives empty text.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"yyyy-MM-dd HH:mm:ss", "2016-03-05 15:08:09"},
        {"yyyy-MM-dd HH:mm", "2016-03-05 15:08"},
        {"yyyy-MM-dd", "2016-03-05"},
        {"MM/dd", "03/05"},
        {"yyyy年MM月dd日", "2016年03月05日"},
        {"M/d H:m", "3/5 15:8"},
        {"yy.MM.dd hh:mm a", "16.03.05 03:08 PM"},
        {"HH:mm:ss.SSS", "15:08:09.250"},
        {"'at' HH'h'", "at 15h"},
        {"", ""},
    };
    for (const auto& [pattern, expected] : cases) EXPECT_EQ(Dates::formatMillis(kMillis, pattern), expected) << pattern;
    // formatSeconds takes seconds with the fraction kept and must agree with formatMillis.
    EXPECT_EQ(Dates::formatSeconds(kMillis / 1000, "yyyy-MM-dd HH:mm:ss"), "2016-03-05 15:08:09");
}

// A pattern's text is as long as its pieces, however long the pattern: fields,
// literals and quoted text repeated, widths wider than any field, and the widest
// field of each byte (a signed five-digit year from one letter).
TEST(Dates, LongPatternsAreTheirPiecesInTurn) {
    PinnedTimeZone zone("CST-8");
    std::string pattern, expected;
    // Twelve copies of a pattern mixing fields, quoted text and a doubled quote, which prints a
    // single quote.
    for (int k = 0; k < 12; ++k) {
        pattern += "yyyy-MM-dd HH:mm:ss.SSS 'at' a ''|";
        expected += "2016-03-05 15:08:09.250 at PM '|";
    }
    EXPECT_EQ(Dates::formatMillis(kMillis, pattern), expected);
    // A 40-letter day field pads 5 with zeros to 40 digits.
    EXPECT_EQ(Dates::formatMillis(kMillis, std::string(40, 'd')), std::string(38, '0') + "05");
    // S is the fraction of a second, so extra letters pad on the right: 250 ms in 30 digits is 25
    // followed by 28 zeros.
    EXPECT_EQ(Dates::formatMillis(kMillis, std::string(30, 'S')), "25" + std::string(28, '0'));
    {
        // The earliest time read: a year of four digits and a sign, from each "y".
        PinnedTimeZone utc("UTC0");
        const double earliest = -253402300799000.0;
        const time_t seconds = static_cast<time_t>(earliest / 1000.0);
        struct tm tm {};
        ASSERT_TRUE(gmtime_r(&seconds, &tm));
        // The year comes from the C library's own conversion, and it must take five characters,
        // the sign included.
        const std::string year = std::to_string(tm.tm_year + 1900LL);
        ASSERT_EQ(year.size(), 5u);
        std::string years, expectedYears;
        for (int k = 0; k < 30; ++k) {
            // Thirty single y fields joined by bars, each expected to print the whole signed year.
            years += k ? "|y" : "y";
            expectedYears += (k ? "|" : "") + year;
        }
        EXPECT_EQ(Dates::formatMillis(earliest, years), expectedYears);
    }
}

TEST(Dates, FollowsTheZoneAcrossTheDateLine) {
    {
        PinnedTimeZone zone("UTC0");
        EXPECT_EQ(Dates::formatMillis(kMillis, "yyyy-MM-dd HH:mm"), "2016-03-05 07:08");
        EXPECT_EQ(Dates::formatMillis(0, "yyyy-MM-dd HH:mm:ss"), "1970-01-01 00:00:00");
        // One millisecond before the epoch falls in the previous second: negative times round
        // down, not toward zero.
        EXPECT_EQ(Dates::formatMillis(-1, "yyyy-MM-dd HH:mm:ss"), "1969-12-31 23:59:59");
    }
    {
        // On 5 March 2016 this zone is still on standard time, five hours behind UTC, because its
        // rule starts daylight time on the second Sunday of March.
        PinnedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
        EXPECT_EQ(Dates::formatMillis(kMillis, "yyyy-MM-dd HH:mm"), "2016-03-05 02:08");
    }
}

TEST(Dates, AbsurdTimesGiveEmptyText) {
    PinnedTimeZone zone("UTC0");
    // Not-a-number, infinities, values beyond any 64-bit millisecond count, and one second past
    // the last second of year 9999 each format as empty text.
    for (double m : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), 1e300, -1e300, 9.3e18, 253402300800000.0}) {
        EXPECT_EQ(Dates::formatMillis(m, "yyyy-MM-dd"), "") << m;
    }
    // The last second of 9999 still formats.
    EXPECT_EQ(Dates::formatMillis(253402300799000.0, "yyyy-MM-dd"), "9999-12-31");
}

// Fields are padded as printf's "%0*lld" pads them, the sign of years before the
// first one included.
TEST(Dates, FieldsPadAsPrintfDoes) {
    PinnedTimeZone zone("UTC0");
    for (double m : {-253402300799000.0, -62198755200000.0, -62135596800001.0, 0.0, 1457161689250.0}) {
        // Floor division, so a negative time takes the earlier second, as formatMillis does.
        const time_t seconds = static_cast<time_t>(std::floor(m / 1000.0));
        struct tm tm {};
        ASSERT_TRUE(gmtime_r(&seconds, &tm));
        const long long year = tm.tm_year + 1900LL;
        char expected[128];
        // %06lld keeps a negative year's sign ahead of the zeros, and year % 100 keeps the sign
        // too, because a C++ remainder follows the dividend; HHH pads the hour to three digits.
        std::snprintf(expected, sizeof expected, "%lld|%02lld|%04lld|%06lld|%02d|%d|%03d", year, year % 100, year, year,
                      tm.tm_mon + 1, tm.tm_mday, tm.tm_hour);
        EXPECT_EQ(Dates::formatMillis(m, "y|yy|yyyy|yyyyyy|MM|d|HHH"), expected) << m;
    }
}

TEST(Dates, NowIsTheRealClock) {
    // The reading must fall between one second before and one minute after time(): time()
    // truncates to whole seconds, and the margin allows for a slow run.
    const double before = static_cast<double>(std::time(nullptr)) * 1000.0;
    const double now = Dates::nowMillis();
    EXPECT_GE(now, before - 1000.0);
    EXPECT_LE(now, before + 60'000.0);
}

TEST(Crypto, DigestsMatchPublishedVectors) {
    EXPECT_EQ(Crypto::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Crypto::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Crypto::md5Hex("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_EQ(Crypto::sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Crypto::sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // RFC 4231 test case 2.
    EXPECT_EQ(Crypto::hmacSha256Hex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // An empty key and an empty message must still yield a full digest.
    EXPECT_EQ(Crypto::hmacSha256Hex("", ""), "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

TEST(Crypto, EmbeddedNulBytesCount) {
    // Built with an explicit length so the NUL byte stays in the string; each digest must differ
    // from the digest of the text cut at the NUL.
    const std::string withNul("a\0b", 3);
    EXPECT_NE(Crypto::md5Hex(withNul), Crypto::md5Hex("a"));
    EXPECT_NE(Crypto::sha256Hex(withNul), Crypto::sha256Hex("a"));
    EXPECT_NE(Crypto::hmacSha256Hex(std::string("k\0x", 3), "d"), Crypto::hmacSha256Hex("k", "d"));
    EXPECT_NE(Crypto::hmacSha256Hex("k", withNul), Crypto::hmacSha256Hex("k", "a"));
    // Two lowercase hex digits per byte, leading zeros kept.
    EXPECT_EQ(Crypto::hex(std::string("\x00\x0f\xab\xff", 4)), "000fabff");
}

TEST(Crypto, RandomUuidsAreVersion4AndDistinct) {
    // Uppercase hex in 8-4-4-4-12 groups, with version digit 4 and a variant digit of 8, 9, A or
    // B.
    const std::regex shape("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string id = Crypto::randomUuid();
        EXPECT_TRUE(std::regex_match(id, shape)) << id;
        seen.insert(id);
    }
    // 200 calls must give 200 distinct values.
    EXPECT_EQ(seen.size(), 200u);
}

}  // namespace
