/*
 * Plays the far end of a serial line on a pseudo-terminal: the code under test opens the slave by
 * its path, while this side reads and writes the master. A background thread can wait for one
 * request and answer it. That thread uses the master too, so a test collects the request, which
 * joins the thread, before it reads, writes or hangs up itself.
 */
#include "pty_peer.h"

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>


PtyPeer::PtyPeer()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        throw std::runtime_error("no pseudo-terminal");
    // ptsname returns a static buffer that a later call may overwrite, so the name is copied at
    // once.
    path_ = ptsname(master_);
    // Our own slave descriptor keeps the line up between the port's opens and
    // lets us make it raw before the first byte.
    slave_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    tcgetattr(slave_, &tio);
    cfmakeraw(&tio);
    tcsetattr(slave_, TCSANOW, &tio);
}

// The responder is joined first, because it may still be using the master that HangUp closes.
PtyPeer::~PtyPeer()
{
    if (responder_.joinable())
        responder_.join();
    HangUp();
}

void PtyPeer::Write(const std::vector<uint8_t>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

std::vector<uint8_t> PtyPeer::Read(size_t count, int timeoutMs)
{
    std::vector<uint8_t> got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // One deadline covers all rounds, so bytes that trickle in do not extend the wait. What came
    // by then is returned, even if short.
    while (got.size() < count) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0)
            break;
        uint8_t buffer[256];
        const ssize_t n = ::read(master_, buffer, std::min(sizeof buffer, count - got.size()));
        if (n <= 0)
            break;
        got.insert(got.end(), buffer, buffer + n);
    }
    return got;
}

void PtyPeer::AnswerNextRequest(size_t requestLength, std::vector<uint8_t> answer)
{
    if (responder_.joinable())
        responder_.join();
    responder_ = std::thread([this, requestLength, answer = std::move(answer)] {
        request_ = Read(requestLength, 5000);
        // A request cut short after 5000 ms is kept but not answered.
        if (request_.size() == requestLength && !answer.empty())
            Write(answer);
    });
}

std::vector<uint8_t> PtyPeer::TakeRequest()
{
    if (responder_.joinable())
        responder_.join();
    return request_;
}

void PtyPeer::HangUp()
{
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
    // With both at -1 a second call closes nothing, so the destructor may follow a test's own
    // HangUp.
    master_ = slave_ = -1;
}

std::vector<uint8_t> Resealed(std::vector<uint8_t> frame)
{
    ResealFrame(frame);
    return frame;
}
