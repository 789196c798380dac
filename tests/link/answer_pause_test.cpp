// The sleep a collection takes once an answer has begun: long enough to
// save most wake-ups, short enough that the answer's end is seen by the
// poll as it arrives, not by a timer that went off late.
#include <gtest/gtest.h>

#include <chrono>

#include "link/posix/answer_pause.h"

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

struct DueBytes {
    uint32_t bitRate;
    uint32_t bytesDue;
};

// A flash step's answer after its first byte, an identification's, a
// status answer's, and the same at slower lines.
constexpr DueBytes kAnswers[] = {{115200, 5}, {115200, 7}, {115200, 99}, {9600, 5}, {9600, 99}, {1200, 31}};

} // namespace

TEST(RestOfAnswerPause, EndsBeforeTheLastByteIsDueWithRoomForItsOwnLateness)
{
    for (const DueBytes& due : kAnswers) {
        const microseconds pause = RestOfAnswerPause(due.bitRate, due.bytesDue, 5000);
        const microseconds lastByteDue = LineTime(due.bitRate, due.bytesDue - 1);
        if (pause > microseconds::zero()) {
            EXPECT_LE(pause + kSleepLateness, lastByteDue) << due.bitRate << " bit/s, " << due.bytesDue << " bytes due";
        }
    }
}

TEST(RestOfAnswerPause, SleepsThroughMostOfALongAnswer)
{
    // A status answer at line speed would otherwise wake the poll 99 times;
    // at most about 30 of its bytes are left to it.
    const microseconds pause = RestOfAnswerPause(115200, 99, 5000);
    EXPECT_GE(pause, LineTime(115200, 99 - 30));
}

TEST(RestOfAnswerPause, AShortAnswerIsPolledToItsEndWithoutASleep)
{
    // A flash step's and an identification's rest at line speed are over
    // sooner than a sleep on a busy machine.
    const DueBytes none[] = {{115200, 0}, {115200, 1}, {115200, 5}, {115200, 7}, {0, 99}};
    for (const DueBytes& due : none)
        EXPECT_EQ(RestOfAnswerPause(due.bitRate, due.bytesDue, 5000), microseconds::zero())
            << due.bitRate << " bit/s, " << due.bytesDue << " bytes due";
}

TEST(RestOfAnswerPause, NeverOutlastsTheTimeOutLeft)
{
    EXPECT_EQ(RestOfAnswerPause(1200, 200, 50), milliseconds(50));
    EXPECT_EQ(RestOfAnswerPause(1200, 200, 0), microseconds::zero());
}
