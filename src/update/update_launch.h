#pragma once
#include <chrono>
#include <functional>
#include <thread>

#include "update/update_sequence.h"

// Starts the update worker running `body`; throws std::system_error when no
// thread can be made.
using WorkerStarter = std::function<std::thread(std::function<void()> body)>;

inline std::thread StartWorkerThread(std::function<void()> body)
{
    return std::thread(std::move(body));
}

// How the progress dialog runs an update: the pause the device gets to
// restart between firmwares, and how the worker thread is made. The window
// hands it through; tests shorten the pause or refuse the thread.
struct UpdateLaunch {
    std::chrono::milliseconds restartPause = kDeviceRestartPause;
    WorkerStarter startWorker = StartWorkerThread;
};
