#pragma once

enum class LowLatencyRequest {
    Granted,   // the driver now passes bytes on at once
    AlreadyOn, // it did so before we asked
    Refused,   // no such mode here (pseudo-terminals, many UARTs); nothing changed
};

// Asks the serial driver behind `fd` to pass received bytes on without
// waiting (ASYNC_LOW_LATENCY). Any port user may ask; a refusal is harmless.
LowLatencyRequest RequestLowLatency(int fd);
