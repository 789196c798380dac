#pragma once
#include <cstdint>

// Where the update sequence shows its steps: the progress dialog on the
// desktop, a console bar in orvalenctl. Called from the worker thread; each
// call returns only once the view has taken the change.
class IUpdateProgress {
public:
    virtual ~IUpdateProgress() = default;

    // Bar range 0..upper, bar at 0, text emptied.
    virtual void ResetProgress(uint32_t upper) = 0;
    virtual void SetProgressText(const char* text) = 0;
    // Bar at `position` bytes, text shows the percentage of the range.
    virtual void ReportFlashProgress(uint32_t position) = 0;
    // The final text of the update, success or failure; the view closes
    // itself a moment later.
    virtual void FinishProgress(const char* text) = 0;
};

// The percentage the progress views show for `position` bytes of `range`:
// the ratio is taken in single precision, as the device tool always has, so
// 1024 of 25600 shows 3, not 4. Positions past the range count as the range.
int FlashPercent(uint32_t position, uint32_t range);
