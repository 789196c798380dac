#pragma once
#include <cstdint>
#include <span>

#include "link/protocol.h"

// Sees every request a port sends and every answer it collects, for a trace
// a support engineer reads. Called on the exchanging thread, between the
// bytes on the line, so it must be quick.
class FrameObserver {
public:
    virtual ~FrameObserver() = default;
    virtual void Sent(std::span<const uint8_t> request) = 0;
    // What was collected (possibly nothing) and how it was judged.
    virtual void Received(std::span<const uint8_t> answer, CommandResult result) = 0;
};
