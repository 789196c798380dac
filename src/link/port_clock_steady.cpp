#include <chrono>

#include "link/serial_port.h"

// The device back ends measure time-outs on the monotonic wall clock.
uint32_t CSerialPort::ClockMs()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
