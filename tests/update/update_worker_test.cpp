/*
 * Runs the update's thread procedure without a window, on a port with a virtual repeater behind
 * it, and checks the order in which it ends: final text shown, running flag cleared, result
 * posted. RunWorker starts the thread and carries the posted result back, while a recording
 * progress view keeps what was shown.
 */
#include <future>
#include <span>
#include <thread>

#include <gtest/gtest.h>

#include "support/repeater_on_port.h"
#include "support/update_support.h"
#include "update/update_sequence.h"

namespace {

using namespace testsupport;

struct PostedResult {
    UpdateOutcome outcome;
    // Starts as true, so a value that was never filled in cannot pass for a cleared flag.
    bool runningWhenPosted = true;
    std::thread::id postedFrom;
};

// Runs the worker as the progress view does: flag set, thread started, the
// result handed over through a one-shot channel.
PostedResult RunWorker(RepeaterOnPort& link, const std::vector<uint8_t>& image, RecordingProgress& progress)
{
    std::promise<PostedResult> posted;
    auto result = posted.get_future();
    UpdateOptions options;
    options.restartPause = std::chrono::milliseconds(100);
    // Set before the thread starts; set afterwards, it could overwrite the worker's own clearing.
    updateRunning = true;
    // std::thread copies its arguments, hence std::ref for port and progress. The span only views
    // the image, which stays alive because the worker is joined before returning.
    std::thread worker(UpdateThreadProc, std::ref(link.port), std::span<const uint8_t>(image), std::ref(progress),
                       options,
                       [&posted](const UpdateOutcome& outcome) {
                           // Flag and thread id are read inside the callback, at the moment of
                           // posting.
                           posted.set_value({outcome, updateRunning.load(), std::this_thread::get_id()});
                       });
    // Read before join, after which the thread object has no id.
    const auto workerId = worker.get_id();
    auto value = result.get();
    worker.join();
    EXPECT_EQ(value.postedFrom, workerId);
    return value;
}

TEST(UpdateWorkerTest, ShowsSuccessThenClearsTheFlagThenPosts)
{
    RepeaterOnPort link(QuickDevice());
    ASSERT_TRUE(link.Ready());
    // 16385 bytes are padded with 0xFF to 16388, a whole number of words.
    const std::vector<uint8_t> image = LoadedImage(MakeImage(16385));
    RecordingProgress progress;

    const auto posted = RunWorker(link, image, progress);

    EXPECT_EQ(posted.outcome.result, kUpdateSucceeded);
    EXPECT_EQ(posted.outcome.versionMajor, 2);
    EXPECT_EQ(posted.outcome.versionMinor, 5);
    EXPECT_FALSE(posted.runningWhenPosted);
    EXPECT_EQ(progress.Finishes(), (std::vector<ProgressFinish>{{UpdateEnd::Succeeded, UpdateStep::CheckApp}}));
    EXPECT_EQ(progress.Events().back().kind, ProgressEvent::Finish);
}

TEST(UpdateWorkerTest, AFailureIsShownOnceAndPostedWithItsStep)
{
    RepeaterOnPort link(QuickDevice(sim::Firmware::Boot));
    ASSERT_TRUE(link.Ready());
    // From the boot program, a refused 15/20 must end the update in the Prepare step.
    link.device.InjectFault({0x15, 0x20, sim::FaultKind::RefusalStatus});
    const std::vector<uint8_t> image = LoadedImage(MakeImage(16385));
    RecordingProgress progress;

    const auto posted = RunWorker(link, image, progress);

    EXPECT_EQ(posted.outcome.result, kUpdateFailed);
    EXPECT_EQ(posted.outcome.end, UpdateEnd::StepFailed);
    EXPECT_EQ(posted.outcome.step, UpdateStep::Prepare);
    EXPECT_FALSE(posted.runningWhenPosted);
    EXPECT_EQ(progress.Finishes(), (std::vector<ProgressFinish>{{UpdateEnd::StepFailed, UpdateStep::Prepare}}));
}

} // namespace
