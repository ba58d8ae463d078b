/*
 * Checks that the clock label shows Argentine time and keeps it moving. Fake timers supply the
 * current instant and run the ticks, so a test sets an instant, builds the clock and advances time
 * by hand. The fake timers must be installed before the clock is built, because it takes its first
 * text and starts its timer then.
 */
#include "screens/home/live_clock.h"

#include "fake_timers.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

using namespace std::chrono_literals;

namespace {

QDateTime utc(int y, int mo, int d, int h, int mi, int s) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC); }

// Runs the test under another time zone of the computer.
class TimeZoneScope {
public:
    // Whether the variable existed is kept apart from its value, because an unset zone and an
    // empty one both read as an empty string but mean different things when restored.
    explicit TimeZoneScope(const char *zone) : previous_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        // The C library keeps the zone it has read, so it must be told to read the variable again,
        // here and after restoring it.
        tzset();
    }
    ~TimeZoneScope() {
        if (had_)
            qputenv("TZ", previous_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray previous_;
    bool had_;
};

} // namespace

TEST(LiveClock, ShowsArgentinaTimeAtAFixedUtcMinusThree) {
    struct Case {
        QDateTime instant;
        const char *date;
        const char *time;
    };
    // Three hours back can cross a day or a year: 02:30 on the 8th becomes 23:30 on the 7th, and
    // midnight on 1 January becomes 21:00 on 31 December. The weekday must follow the shifted
    // date.
    const std::vector<Case> cases{
        {utc(2025, 3, 7, 12, 5, 3), "Viernes, 07/03/2025", "09:05:03"},
        {utc(2025, 3, 8, 2, 30, 0), "Viernes, 07/03/2025", "23:30:00"}, // the day before
        {utc(2025, 1, 1, 0, 0, 0), "Martes, 31/12/2024", "21:00:00"},
        {utc(2024, 3, 4, 3, 0, 0), "Lunes, 04/03/2024", "00:00:00"},
        {utc(2024, 3, 3, 12, 0, 0), "Domingo, 03/03/2024", "09:00:00"},
        {utc(2024, 3, 9, 12, 0, 0), "Sábado, 09/03/2024", "09:00:00"},
        {utc(2024, 3, 6, 12, 0, 0), "Miércoles, 06/03/2024", "09:00:00"},
    };
    for (const auto &c : cases) {
        test::FakeTimers timers(c.instant);
        test::FakeTimersScope scope(timers);
        LiveClock clock(Qt::white, 13);
        EXPECT_EQ(clock.dateText(), QString::fromUtf8(c.date)) << c.instant.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(clock.timeText(), QString::fromUtf8(c.time)) << c.instant.toString(Qt::ISODate).toStdString();
    }
}

TEST(LiveClock, IgnoresTheComputersTimeZone) {
    TimeZoneScope madrid("Europe/Madrid");
    // 14:00 in Madrid in summer (UTC+2) is 12:00 UTC, 09:00 in Argentina.
    test::FakeTimers timers(QDateTime(QDate(2025, 7, 1), QTime(14, 0), Qt::LocalTime));
    test::FakeTimersScope scope(timers);
    LiveClock clock(Qt::white, 13);
    EXPECT_EQ(clock.dateText(), QStringLiteral("Martes, 01/07/2025"));
    // The computer's zone must not leak in: shifting the local 14:00 by three hours would give
    // 11:00.
    EXPECT_EQ(clock.timeText(), QStringLiteral("09:00:00"));

    timers.advance(1s);
    EXPECT_EQ(clock.timeText(), QStringLiteral("09:00:01"));
}

TEST(LiveClock, TicksEverySecondAcrossMidnightAndStopsWhenRemoved) {
    // 02:59:58 UTC is 23:59:58 in Argentina, two seconds before its midnight, so two ticks are
    // enough to change the date.
    test::FakeTimers timers(utc(2025, 3, 8, 2, 59, 58));
    test::FakeTimersScope scope(timers);
    auto clock = std::make_unique<LiveClock>(Qt::white, 13);
    // A single timer of one second is waiting, which also shows that building the clock does not
    // start several.
    EXPECT_EQ(timers.pending(), std::vector<std::chrono::milliseconds>{1000ms});
    EXPECT_EQ(clock->timeText(), QStringLiteral("23:59:58"));
    timers.advance(999ms);
    EXPECT_EQ(clock->timeText(), QStringLiteral("23:59:58"));
    timers.advance(1ms);
    EXPECT_EQ(clock->timeText(), QStringLiteral("23:59:59"));
    EXPECT_EQ(clock->dateText(), QStringLiteral("Viernes, 07/03/2025"));
    timers.advance(1s);
    EXPECT_EQ(clock->timeText(), QStringLiteral("00:00:00"));
    EXPECT_EQ(clock->dateText(), QStringLiteral("Sábado, 08/03/2025"));

    // Destroying the clock must cancel its timer, which would otherwise fire for an object that no
    // longer exists.
    clock.reset();
    EXPECT_TRUE(timers.pending().empty()) << "the timer ends with the clock";
}
