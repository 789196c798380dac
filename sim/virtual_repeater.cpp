#include "sim/virtual_repeater.h"

#include <sys/prctl.h>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "link/frame.h"

namespace sim {
namespace {

using Clock = std::chrono::steady_clock;

// The firmware's receive side: a request is known by its length, so there is
// no end marker to resynchronise on. After garbage the device ignores the
// line until it has been quiet for a while; a partial request followed by
// such a pause is dropped the same way. A host never sends a new request that
// fast after a failed one, because it waits for its own answer time-out first.
constexpr auto kResyncGap = std::chrono::milliseconds(kResyncGapMs);

// An answer that the host does not take within this time is dropped rather
// than blocking the device for ever.
constexpr auto kWriteStall = std::chrono::milliseconds(1000);

Clock::duration ByteTime(uint32_t bitRate)
{
    if (bitRate == 0)
        return Clock::duration::zero();
    return std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(10'000'000'000LL / bitRate));
}

timespec Remaining(Clock::time_point deadline)
{
    const auto left = std::max(deadline - Clock::now(), Clock::duration::zero());
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

// Waits for `events` on `fd` or the wake pipe; returns the revents of fd, or
// -1 when woken.
int PollWithWake(int fd, short events, int wakeFd, const timespec* timeout)
{
    std::array<pollfd, 2> fds{pollfd{wakeFd, POLLIN, 0}, pollfd{fd, events, 0}};
    const nfds_t count = fd >= 0 ? 2 : 1;
    while (ppoll(fds.data(), count, timeout, nullptr) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (fds[0].revents != 0)
        return -1;
    return fds[1].revents;
}

} // namespace

VirtualRepeater::VirtualRepeater(const DeviceConfig& device, const HostOptions& options)
    : options_(options), model_(device)
{
}

VirtualRepeater::~VirtualRepeater()
{
    Stop();
}

bool VirtualRepeater::Start()
{
    if (thread_.joinable() || wakeRead_ >= 0)
        return false;
    if (!terminal_.Open())
        return false;
    std::array<int, 2> wake{};
    if (pipe2(wake.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        terminal_.Close();
        return false;
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    portPath_ = terminal_.SlavePath();
    if (options_.publish && publication_.Publish(portPath_, options_.publishName))
        publishedLink_ = publication_.LinkPath();
    stopping_ = false;
    hungUp_ = false;
    plugged_ = true;
    pending_.clear();
    discarding_ = false;
    restartInto_.reset();
    thread_ = std::thread([this] { Run(); });
    return true;
}

void VirtualRepeater::Stop()
{
    stopping_ = true;
    plugged_ = false;
    if (wakeWrite_ >= 0) {
        const uint8_t wake = 1;
        (void)!write(wakeWrite_, &wake, 1);
    }
    if (thread_.joinable())
        thread_.join();
    terminal_.Close();
    publication_.Withdraw();
    for (int* fd : {&wakeRead_, &wakeWrite_}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

void VirtualRepeater::Unplug()
{
    Stop();
}

bool VirtualRepeater::Replug()
{
    Stop();
    // The repeater has its own supply: a firmware switch under way when the
    // adapter went has long finished by the time it is back.
    if (restartInto_) {
        restartAt_ = Clock::now();
        FinishRestartIfDue();
    }
    return Start();
}

std::string VirtualRepeater::PortPath() const { return portPath_; }
std::string VirtualRepeater::PublishedLink() const { return publishedLink_; }

void VirtualRepeater::InjectFault(const FaultRule& rule)
{
    std::lock_guard<std::mutex> lock(mutex_);
    model_.AddFault(rule);
}

void VirtualRepeater::ClearFaults()
{
    std::lock_guard<std::mutex> lock(mutex_);
    model_.ClearFaults();
}

std::vector<std::vector<uint8_t>> VirtualRepeater::ReceivedFrames() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

void VirtualRepeater::ClearReceivedFrames()
{
    std::lock_guard<std::mutex> lock(mutex_);
    received_.clear();
}

bool VirtualRepeater::WaitForFrames(size_t count, uint32_t timeoutMs) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return framesArrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [&] { return received_.size() >= count; });
}

void VirtualRepeater::OnSettingsWritten(SettingsObserver observer)
{
    settingsObserver_ = std::move(observer);
}

void VirtualRepeater::Run()
{
    // Paced answers wait on many short deadlines; the default 50 us slack on
    // each would add up to whole seconds over a firmware update.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    std::array<uint8_t, 512> buffer{};
    while (!stopping_ && terminal_.IsOpen()) {
        std::array<pollfd, 2> fds{pollfd{wakeRead_, POLLIN, 0}, pollfd{terminal_.Master(), POLLIN, 0}};
        const timespec wait = Remaining(restartAt_);
        if (ppoll(fds.data(), fds.size(), restartInto_ ? &wait : nullptr, nullptr) < 0 && errno != EINTR)
            return;
        if (fds[0].revents != 0)
            return;
        FinishRestartIfDue();
        if ((fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && (fds[1].revents & POLLIN) == 0)
            return;
        if ((fds[1].revents & POLLIN) == 0)
            continue;
        const ssize_t got = read(terminal_.Master(), buffer.data(), buffer.size());
        if (got > 0)
            TakeBytes(buffer.data(), static_cast<size_t>(got));
        else if (got < 0 && errno != EAGAIN && errno != EINTR)
            return;
    }
}

void VirtualRepeater::TakeBytes(const uint8_t* bytes, size_t count)
{
    const Clock::time_point now = Clock::now();
    // A restarting firmware hears nothing.
    if (restartInto_)
        return;
    if (now - lastByteAt_ > kResyncGap) {
        pending_.clear();
        discarding_ = false;
    }
    lastByteAt_ = now;
    if (discarding_)
        return;
    if (pending_.empty())
        frameStartAt_ = now;
    pending_.insert(pending_.end(), bytes, bytes + count);
    ServeFrames();
}

void VirtualRepeater::ServeFrames()
{
    std::vector<uint8_t> frame;
    while (!pending_.empty() && !stopping_ && !hungUp_ && !restartInto_) {
        const RequestCut cut = CutRequest(pending_, frame);
        if (cut == RequestCut::NeedMore)
            return;
        if (cut == RequestCut::Garbage) {
            pending_.clear();
            discarding_ = true;
            return;
        }
        Serve(frame);
        frameStartAt_ = Clock::now();
    }
}

void VirtualRepeater::Serve(const std::vector<uint8_t>& frame)
{
    const Clock::duration byteTime = ByteTime(options_.pacingBitRate);
    const Clock::time_point heardAt = frameStartAt_ + byteTime * static_cast<int>(frame.size());
    if (!WaitUntil(heardAt))
        return;
    Reply reply;
    std::optional<SettingsBlock> written;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.push_back(frame);
        const uint32_t writesBefore = model_.SettingsWriteCount();
        reply = model_.Handle(frame);
        if (model_.SettingsWriteCount() != writesBefore)
            written = model_.Settings();
    }
    framesArrived_.notify_all();
    if (written && settingsObserver_)
        settingsObserver_(*written);
    Respond(reply, heardAt);
}

void VirtualRepeater::Respond(const Reply& reply, Clock::time_point heardAt)
{
    if (reply.hangUp) {
        HangUp();
        return;
    }
    // The answer starts on the wire as soon as the request is through (plus
    // any injected delay); this thread's own wake-up latency is not device time.
    const Clock::time_point answerStart = std::max(heardAt, Clock::now() - ByteTime(options_.pacingBitRate)) +
                                          std::chrono::milliseconds(reply.delayMs);
    if (!WaitUntil(answerStart))
        return;
    if (!SendPaced(reply.bytes, answerStart))
        return;
    BeginRestart(reply);
}

void VirtualRepeater::BeginRestart(const Reply& reply)
{
    if (!reply.restartInto)
        return;
    pending_.clear();
    restartInto_ = reply.restartInto;
    restartAt_ = Clock::now() + std::chrono::milliseconds(reply.restartMs);
    FinishRestartIfDue();
}

void VirtualRepeater::FinishRestartIfDue()
{
    if (!restartInto_ || Clock::now() < restartAt_)
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        model_.FinishRestart(*restartInto_);
    }
    restartInto_.reset();
    // Whatever arrived while the firmware was starting was never heard.
    pending_.clear();
    discarding_ = false;
}

bool VirtualRepeater::SendPaced(const std::vector<uint8_t>& bytes, Clock::time_point start)
{
    const Clock::duration byteTime = ByteTime(options_.pacingBitRate);
    if (byteTime == Clock::duration::zero())
        return WriteAll(bytes.data(), bytes.size());
    // Each byte leaves once its ten bit times on the wire are over; what is
    // due goes out together, so a late wake-up costs no speed.
    size_t sent = 0;
    while (sent < bytes.size()) {
        const auto elapsed = Clock::now() - start;
        const size_t due = std::min(bytes.size(), static_cast<size_t>(elapsed / byteTime));
        if (due > sent) {
            if (!WriteAll(bytes.data() + sent, due - sent))
                return false;
            sent = due;
            continue;
        }
        if (!WaitUntil(start + byteTime * static_cast<int>(sent + 1)))
            return false;
    }
    return true;
}

bool VirtualRepeater::WriteAll(const uint8_t* bytes, size_t count)
{
    const Clock::time_point giveUpAt = Clock::now() + kWriteStall;
    while (count > 0) {
        const ssize_t done = write(terminal_.Master(), bytes, count);
        if (done > 0) {
            bytes += done;
            count -= static_cast<size_t>(done);
            continue;
        }
        if (done < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        const timespec wait = Remaining(giveUpAt);
        const int revents = PollWithWake(terminal_.Master(), POLLOUT, wakeRead_, &wait);
        if (revents < 0 || (revents & POLLOUT) == 0)
            return false;
    }
    return true;
}

bool VirtualRepeater::WaitUntil(Clock::time_point deadline)
{
    while (Clock::now() < deadline) {
        const timespec wait = Remaining(deadline);
        if (PollWithWake(-1, 0, wakeRead_, &wait) < 0)
            return false;
    }
    return !stopping_;
}

// Like a pulled adapter: the line goes dead for the host and nothing answers
// any more.
void VirtualRepeater::HangUp()
{
    // Said before it is done: the host sees the line go at once.
    hungUp_ = true;
    terminal_.Close();
}

} // namespace sim
