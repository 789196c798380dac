/*
 * Picks a front end's text for a step or for the way an update ended. A table of member pointers,
 * indexed by the step's number, says which field to read, so one lookup serves whichever set of
 * texts the caller passes.
 */
#include "update/update_step_words.h"

#include <iterator>

namespace {

struct StepWords {
    const char* UpdateTexts::*text;
    const char* UpdateTexts::*failedText;
};

// In the order of UpdateStep.
constexpr StepWords kStepWords[] = {
    {&UpdateTexts::checkRunning, &UpdateTexts::checkRunningFailed},
    {&UpdateTexts::callBoot, &UpdateTexts::callBootFailed},
    {&UpdateTexts::checkBoot, &UpdateTexts::checkBootFailed},
    {&UpdateTexts::prepare, &UpdateTexts::prepareFailed},
    {&UpdateTexts::erase, &UpdateTexts::eraseFailed},
    {&UpdateTexts::flashing, &UpdateTexts::flashingFailed},
    {&UpdateTexts::finish, &UpdateTexts::finishFailed},
    {&UpdateTexts::checkApp, &UpdateTexts::checkAppFailed},
};

// A number past the table falls back to entry 0, the words of CheckRunning, so the index stays
// inside the array.
const StepWords& WordsOf(UpdateStep step)
{
    const auto index = static_cast<size_t>(step);
    return kStepWords[index < std::size(kStepWords) ? index : 0];
}

} // namespace

const char* StepText(const UpdateTexts& texts, UpdateStep step)
{
    return texts.*WordsOf(step).text;
}

const char* StepFailedText(const UpdateTexts& texts, UpdateStep step)
{
    return texts.*WordsOf(step).failedText;
}

// `step` is read only for the two failures: PacketFailed with Write gives flashingFailed.
const char* FinalText(const UpdateTexts& texts, UpdateEnd end, UpdateStep step)
{
    switch (end) {
    case UpdateEnd::Succeeded:
        return texts.succeeded;
    case UpdateEnd::StepFailed:
    case UpdateEnd::PacketFailed:
        return StepFailedText(texts, step);
    case UpdateEnd::NotStarted:
        return texts.workerNotStarted;
    case UpdateEnd::Stopped:
        break;
    }
    return nullptr;
}
