#pragma once

// What a one-shot device command puts on the message line.
struct CommandReport {
    const char* message = "";
    bool error = false;
};
