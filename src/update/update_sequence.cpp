/*
 * Drives one firmware update over the serial port, from identifying the repeater to finding the
 * new application running. UpdateSequence enters the boot firmware where needed, then prepares,
 * erases, writes block by block and finishes, and each stage begins only when the one before it
 * succeeded. Steps are recorded in the shared UpdateOutcome as they are shown on the progress
 * view, so the outcome tells where the sequence ended. A failure is shown to the view by Fail, a
 * stop is only recorded, and success is shown by UpdateThreadProc, which runs the sequence and
 * then posts the outcome.
 */
#include "update/update_sequence.h"

#include <algorithm>
#include <thread>

#include "link/crc16_modbus.h"
#include "link/flash_commands.h"
#include "link/identification.h"

std::atomic<bool> updateRunning{false};

namespace {

bool FlashStepAccepted(CommandResult result, const FlashReply& reply, const CommandSpec& command)
{
    // A reply counts only when it echoes the sub-code of the command just sent and carries status
    // 0, so a well-formed answer to some other command fails the step.
    return result == CommandResult::Ok && reply.echoCode == command.subCode && reply.replyStatus == 0;
}

// One object serves one run. It refers to the caller's port, image, progress view, outcome and
// stop flag without owning them, so they must outlive Run. A null stop flag means the update
// cannot be stopped.
class UpdateSequence {
public:
    UpdateSequence(CSerialPort& port, std::span<const uint8_t> image, IUpdateProgress& progress, UpdateOutcome& outcome,
                   const UpdateOptions& options)
        : port_(port), image_(image), imageLength_(static_cast<uint32_t>(image.size())), progress_(progress),
          outcome_(outcome), pause_(options.restartPause), stopRequested_(options.stopRequested)
    {
    }

    int Run();

private:
    // Shows `step` as under way; it is the outcome's step from now on.
    void Begin(UpdateStep step);
    // The step under way failed as `end`.
    int Fail(UpdateEnd end = UpdateEnd::StepFailed);
    // True when the caller asked to stop: the outcome says so, and the
    // sequence returns kUpdateFailed without another exchange.
    bool Stopping();
    // Keeps how the latest exchange ended, for the outcome of a failure.
    CommandResult Noted(CommandResult result);
    // True when this repeater answered with a running firmware, whose kind
    // and version are then in `identity`.
    bool Identify(DeviceIdentity& identity);
    int CheckFirmware(UpdateStep step, uint8_t firmwareKind, DeviceIdentity& identity);
    // One 0x15 command as `step`; `send` runs it into a reply.
    template <typename Send>
    int FlashStep(UpdateStep step, const CommandSpec& command, Send send);
    int EnterBoot();
    int FlashAndRun();
    int WriteFlashImage();
    int SendFlashBlock(uint32_t offset, uint16_t length, uint16_t& blockCrc);
    void WaitWithMessages();

    CSerialPort& port_;
    std::span<const uint8_t> image_;
    uint32_t imageLength_;
    IUpdateProgress& progress_;
    UpdateOutcome& outcome_;
    std::chrono::milliseconds pause_;
    const std::atomic<bool>* stopRequested_;
    CommandResult lastExchange_ = CommandResult::Ok;
};

void UpdateSequence::Begin(UpdateStep step)
{
    outcome_.step = step;
    progress_.BeginStep(step);
}

int UpdateSequence::Fail(UpdateEnd end)
{
    outcome_.end = end;
    // This can be Ok: the exchange itself went through, but the device refused the command or
    // named the wrong firmware.
    outcome_.failedExchange = lastExchange_;
    progress_.FinishProgress(end, outcome_.step.value_or(UpdateStep::CheckRunning));
    return kUpdateFailed;
}

bool UpdateSequence::Stopping()
{
    if (stopRequested_ == nullptr || !stopRequested_->load())
        return false;
    // The step is left as it was, so a stop seen before Begin names the last step that really
    // started.
    outcome_.end = UpdateEnd::Stopped;
    return true;
}

CommandResult UpdateSequence::Noted(CommandResult result)
{
    lastExchange_ = result;
    return result;
}

bool UpdateSequence::Identify(DeviceIdentity& identity)
{
    identity = DeviceIdentity{};
    const bool answered = Noted(ReadIdentification(port_, identity)) == CommandResult::Ok;
    // Kept even when the check fails, so the outcome can show which other device or firmware
    // answered.
    outcome_.answeredIdentity = identity;
    return answered && identity.productCode == kProductCodeRepeater;
}

int UpdateSequence::CheckFirmware(UpdateStep step, uint8_t firmwareKind, DeviceIdentity& identity)
{
    if (Stopping())
        return kUpdateFailed;
    Begin(step);
    if (!Identify(identity) || identity.firmwareKind != firmwareKind)
        return Fail();
    return kUpdateSucceeded;
}

template <typename Send>
int UpdateSequence::FlashStep(UpdateStep step, const CommandSpec& command, Send send)
{
    if (Stopping())
        return kUpdateFailed;
    Begin(step);
    FlashReply reply;
    const CommandResult result = Noted(send(reply));
    if (!FlashStepAccepted(result, reply, command))
        return Fail();
    return kUpdateSucceeded;
}

int UpdateSequence::Run()
{
    progress_.ResetProgress(100);
    if (Stopping())
        return kUpdateFailed;
    Begin(UpdateStep::CheckRunning);
    DeviceIdentity identity;
    // Either firmware will do here; another product or kind ends the update before any flash
    // command is sent.
    const bool running = Identify(identity) && (identity.firmwareKind == kFirmwareApplication ||
                                                identity.firmwareKind == kFirmwareBoot);
    if (!running)
        return Fail();
    // A device left in its boot firmware, e.g. by an update that failed
    // part-way, goes straight to preparation.
    if (identity.firmwareKind == kFirmwareApplication && EnterBoot() != kUpdateSucceeded)
        return kUpdateFailed;
    return FlashAndRun();
}

int UpdateSequence::EnterBoot()
{
    const int entered = FlashStep(UpdateStep::CallBoot, Command::EnterBootLoader,
                                  [this](FlashReply& reply) { return EnterBootLoader(port_, reply); });
    if (entered != kUpdateSucceeded)
        return kUpdateFailed;
    // The device restarts into its boot firmware now, so the wait has to come before it is asked
    // to identify itself.
    WaitWithMessages();
    DeviceIdentity identity;
    return CheckFirmware(UpdateStep::CheckBoot, kFirmwareBoot, identity);
}

int UpdateSequence::FlashAndRun()
{
    const int prepared = FlashStep(UpdateStep::Prepare, Command::PrepareFlashUpdate,
                                   [this](FlashReply& reply) { return PrepareFlashUpdate(port_, reply); });
    if (prepared != kUpdateSucceeded)
        return kUpdateFailed;
    const int erased = FlashStep(UpdateStep::Erase, Command::EraseFlash,
                                 [this](FlashReply& reply) { return EraseFlash(port_, imageLength_, reply); });
    if (erased != kUpdateSucceeded || WriteFlashImage() != kUpdateSucceeded)
        return kUpdateFailed;
    // This CRC covers the whole image, unlike the one of each block, and goes to the device with
    // the length in the finishing command.
    const uint16_t imageCrc = Crc16ModbusLong(image_.size(), image_.data());
    outcome_.imageCrc = imageCrc;
    const int finished = FlashStep(UpdateStep::Finish, Command::FinishAndRunApp, [this, imageCrc](FlashReply& reply) {
        return FinishAndRunApp(port_, imageLength_, imageCrc, reply);
    });
    if (finished != kUpdateSucceeded)
        return kUpdateFailed;
    WaitWithMessages();
    DeviceIdentity identity;
    if (CheckFirmware(UpdateStep::CheckApp, kFirmwareApplication, identity) != kUpdateSucceeded)
        return kUpdateFailed;
    // Success is set only after the new application has answered; an accepted finishing command is
    // not enough.
    outcome_.end = UpdateEnd::Succeeded;
    outcome_.versionMajor = identity.versionMajor;
    outcome_.versionMinor = identity.versionMinor;
    return kUpdateSucceeded;
}

int UpdateSequence::WriteFlashImage()
{
    // A stop asked for during the erase ends there: no packet was sent, so
    // the step under way is still the erase.
    if (Stopping())
        return kUpdateFailed;
    progress_.ResetProgress(100);
    // An empty image gets a range of 1, so that the bar is not given a range of zero.
    progress_.ResetProgress(imageLength_ == 0 ? 1 : imageLength_);
    Begin(UpdateStep::Write);
    for (uint32_t offset = 0; offset < imageLength_; offset += kFlashBlockSize) {
        const auto length = static_cast<uint16_t>(std::min<uint32_t>(kFlashBlockSize, imageLength_ - offset));
        // Set before the block's first packet, so a failure or a stop anywhere in the block leaves
        // its flash address in the outcome; both fields are cleared once the last block is
        // written.
        outcome_.failedWriting = true;
        outcome_.failedBlockAddress = kFlashApplicationStart + offset;
        uint16_t blockCrc = 0;
        if (SendFlashBlock(offset, length, blockCrc) != kUpdateSucceeded)
            return kUpdateFailed;
        // The block's packets have been sent, but a stop here still keeps its write command from
        // going out.
        if (Stopping())
            return kUpdateFailed;
        FlashReply reply;
        const CommandResult result =
            Noted(WriteFlashBlock(port_, kFlashApplicationStart + offset, length, blockCrc, reply));
        if (!FlashStepAccepted(result, reply, Command::WriteFlashBlock))
            return Fail();
        progress_.ReportFlashProgress(std::min<uint32_t>(offset + kFlashBlockSize, imageLength_));
    }
    outcome_.failedWriting = false;
    outcome_.failedBlockAddress = 0;
    return kUpdateSucceeded;
}

int UpdateSequence::SendFlashBlock(uint32_t offset, uint16_t length, uint16_t& blockCrc)
{
    const uint8_t* block = image_.data() + offset;
    const uint16_t crc = Crc16Modbus(length, block);
    blockCrc = 0;
    uint8_t index = 0;
    // Packets are numbered from 0 again in each block: one of two and a half packets goes out as
    // 0, 1 and 2, the last half as long. The caller gets the block's CRC only when all were
    // accepted.
    for (uint16_t sent = 0; sent < length; sent += kFlashPacketSize, ++index) {
        const auto packetLength = static_cast<uint8_t>(std::min<uint16_t>(kFlashPacketSize, length - sent));
        if (Stopping())
            return kUpdateFailed;
        FlashReply reply;
        const CommandResult result = Noted(SendFlashPacket(port_, index, packetLength, block + sent, reply));
        if (!FlashStepAccepted(result, reply, Command::SendFlashPacket))
            return Fail(UpdateEnd::PacketFailed);
    }
    blockCrc = crc;
    return kUpdateSucceeded;
}

void UpdateSequence::WaitWithMessages()
{
    // The worker has no messages of its own to serve, so the wait is a plain
    // pause; a stop request cuts it short.
    const auto until = std::chrono::steady_clock::now() + pause_;
    // The wait is cut into sleeps of at most 20 ms, so a pause of 50 ms takes about 20, 20 and 10,
    // and a stop is seen soon after it is asked for.
    constexpr std::chrono::milliseconds kStopLook{20};
    while (stopRequested_ != nullptr && !stopRequested_->load()) {
        const auto left = until - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, kStopLook));
    }
    // Without a stop flag the loop above did not run, so the whole pause is slept here. After a
    // stop nothing more is slept, and the CheckFirmware that follows records it.
    if (stopRequested_ == nullptr)
        std::this_thread::sleep_for(pause_);
}

} // namespace

int RunUpdateSequence(CSerialPort& port, std::span<const uint8_t> image, IUpdateProgress& progress,
                      UpdateOutcome& outcome, const UpdateOptions& options)
{
    outcome = UpdateOutcome{};
    outcome.result = UpdateSequence(port, image, progress, outcome, options).Run();
    return outcome.result;
}

void UpdateThreadProc(CSerialPort& port, std::span<const uint8_t> image, IUpdateProgress& progress,
                      const UpdateOptions& options, const std::function<void(const UpdateOutcome&)>& postResult)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    UpdateOutcome outcome;
    // After a failure Fail has already told the view, and a stopped update must not reach it, so
    // only success is shown here.
    if (RunUpdateSequence(port, image, progress, outcome, options) == kUpdateSucceeded)
        progress.FinishProgress(UpdateEnd::Succeeded, UpdateStep::CheckApp);
    // Cleared before the outcome is posted, so that whoever receives it finds this update no
    // longer marked as running.
    updateRunning = false;
    postResult(outcome);
}
