#pragma once
#include <cstdint>

#include "update/update_step.h"

// Where the update sequence shows its steps: the progress dialog on the
// desktop, a console bar in orvalenctl. The sequence names steps and ends;
// each view chooses its own words for them. Called from the worker thread;
// each call returns only once the view has taken the change.
class IUpdateProgress {
public:
    virtual ~IUpdateProgress() = default;

    // Bar range 0..upper, bar at 0, text emptied.
    virtual void ResetProgress(uint32_t upper) = 0;
    virtual void BeginStep(UpdateStep step) = 0;
    // Bar at `position` bytes, text shows the percentage of the range.
    virtual void ReportFlashProgress(uint32_t position) = 0;
    // The end of the update, success or failure, `step` being the failed one
    // (the last one on success); the view shows its final text and closes
    // itself a moment later. A stopped update never reaches it.
    virtual void FinishProgress(UpdateEnd end, UpdateStep step) = 0;
};

// The percentage the progress views show for `position` bytes of `range`:
// the ratio is taken in single precision, as the device tool always has, so
// 1024 of 25600 shows 3, not 4. Positions past the range count as the range.
int FlashPercent(uint32_t position, uint32_t range);
