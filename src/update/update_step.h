#pragma once
#include <cstdint>

// The steps of an update, in the order they run. The numbers are fixed:
// scripts see the steps by name (UpdateStepName), tests by number.
enum class UpdateStep : uint8_t {
    CheckRunning = 0, // which firmware runs
    CallBoot = 1,     // the application is asked to start the boot firmware
    CheckBoot = 2,    // the boot firmware runs
    Prepare = 3,
    Erase = 4,
    Write = 5,    // the image's packets and blocks
    Finish = 6,   // the whole image's CRC, and the application is started
    CheckApp = 7, // the new application runs
};

// How an update ended.
enum class UpdateEnd : uint8_t {
    Succeeded = 0,
    // The step's exchange failed, or the device answered soundly but said no
    // or runs the wrong firmware.
    StepFailed = 1,
    // A packet of the block under way failed. The desktop program names no
    // step for it, as the device tool never has.
    PacketFailed = 2,
    // The caller asked to stop; nothing failed and nothing is shown.
    Stopped = 3,
    // No worker could be started; nothing was sent.
    NotStarted = 4,
};

// "check-running", "call-boot", "check-boot", "prepare", "erase", "write",
// "finish", "check-app": the names orvalenctl's JSON gives the steps. They
// never change.
const char* UpdateStepName(UpdateStep step);
