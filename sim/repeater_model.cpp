/*
 * Turns the bytes of a request into the answer of a simulated repeater, with injected faults
 * applied on the way. CutRequest takes one whole, CRC-checked frame off the heard bytes, with
 * RequestLength telling where it ends. Handle then picks a due fault and either withholds the
 * command or executes it and damages the answer. A change of firmware is only announced in the
 * Reply: the caller sends the answer, lets the restart time pass and calls FinishRestart. Nothing
 * here locks, so calls from several threads must be serialised by the caller.
 */
#include "sim/repeater_model.h"

#include "link/flash_commands.h"
#include "link/frame.h"
#include "link/identification.h"
#include "link/protocol.h"
#include "sim/answer_faults.h"

namespace sim {
namespace {

// These are compile-time constants because the switch statements below use them as case labels.
constexpr uint8_t kFnIdentification = Command::ReadIdentification.functionCode;
constexpr uint8_t kFnReadSettings = Command::ReadSettings.functionCode;
constexpr uint8_t kFnWriteSettings = Command::WriteSettings.functionCode;
constexpr uint8_t kFnStatusCounters = Command::ReadStatusCounters.functionCode;
constexpr uint8_t kFnResetCan = Command::ResetCan.functionCode;
constexpr uint8_t kFnFlash = Command::kFlashFunctionCode;

constexpr uint8_t SubCodeOf(const CommandSpec& command)
{
    return static_cast<uint8_t>(command.subCode);
}

constexpr uint8_t kSubEnterBoot = SubCodeOf(Command::EnterBootLoader);
constexpr uint8_t kSubPrepare = SubCodeOf(Command::PrepareFlashUpdate);
constexpr uint8_t kSubErase = SubCodeOf(Command::EraseFlash);
constexpr uint8_t kSubPacket = SubCodeOf(Command::SendFlashPacket);
constexpr uint8_t kSubBlock = SubCodeOf(Command::WriteFlashBlock);
constexpr uint8_t kSubFinish = SubCodeOf(Command::FinishAndRunApp);

// Traffic that a repeater on a busy bus would see between two polls.
void AdvanceTraffic(StatusCounters& counters)
{
    counters.can0[0] += 7;
    counters.can0[1] += 5;
    counters.can1[0] += 5;
    counters.can1[1] += 7;
}

void PutCounters(uint8_t* out, const std::array<uint32_t, kCountersPerChannel>& channel)
{
    for (int k = 0; k < kCountersPerChannel; ++k)
        PutBigEndian32(out + 4 * k, channel[k]);
}

} // namespace

RequestCut CutRequest(std::vector<uint8_t>& heard, std::vector<uint8_t>& frame)
{
    // An empty buffer counts as length 0, which leads to NeedMore below.
    const int length = heard.empty() ? 0 : RepeaterModel::RequestLength(heard.data(), heard.size());
    if (length < 0)
        return RequestCut::Garbage;
    if (length == 0 || heard.size() < static_cast<size_t>(length))
        return RequestCut::NeedMore;
    // Checked before anything is moved, so a bad CRC leaves `heard` untouched, as the header
    // promises.
    if (!FrameCrcMatches(heard.data(), static_cast<uint16_t>(length)))
        return RequestCut::Garbage;
    frame.assign(heard.begin(), heard.begin() + length);
    // Bytes behind the frame stay in place, so the next call can cut a request that arrived in the
    // same read.
    heard.erase(heard.begin(), heard.begin() + length);
    return RequestCut::Frame;
}

// Flash starts out blank and unmarked, yet erased_ is false, so a block write still needs a
// prepare and an erase first.
RepeaterModel::RepeaterModel(const DeviceConfig& config)
    : config_(config),
      running_(config.startIn),
      settings_(DefaultsSettingsBlock()),
      flash_(kFlashAreaSize, 0xFF),
      programmed_(kFlashAreaSize, false),
      blockBuffer_(kFlashBlockSize, 0xFF),
      blockFilled_(kFlashBlockSize, false)
{
}

DeviceConfig& RepeaterModel::Config() { return config_; }
const DeviceConfig& RepeaterModel::Config() const { return config_; }
Firmware RepeaterModel::Running() const { return running_; }

// Drops the boot loader session even when `f` is already running, so each restart demands a new
// prepare and erase. Flash contents stay.
void RepeaterModel::SetRunning(Firmware f)
{
    running_ = f;
    ForgetBootLoaderSession();
}

SettingsBlock RepeaterModel::Settings() const { return settings_; }
void RepeaterModel::SetSettings(const SettingsBlock& b) { settings_ = b; }
uint32_t RepeaterModel::SettingsWriteCount() const { return settingsWrites_; }
StatusCounters RepeaterModel::Counters() const { return counters_; }
void RepeaterModel::SetCounters(const StatusCounters& c) { counters_ = c; }

std::vector<uint8_t> RepeaterModel::FlashImage(uint32_t length) const
{
    // A length beyond the flash area is cut to its size instead of reading past the end.
    const size_t count = std::min<size_t>(length, flash_.size());
    return {flash_.begin(), flash_.begin() + static_cast<std::ptrdiff_t>(count)};
}

uint32_t RepeaterModel::LastFinishedImageLength() const { return lastFinishedLength_; }
std::vector<uint32_t> RepeaterModel::WrittenBlockAddresses() const { return writtenBlocks_; }
uint32_t RepeaterModel::CanResetCount() const { return canResets_; }
bool RepeaterModel::Erased() const { return erased_; }

void RepeaterModel::AddFault(const FaultRule& rule) { faults_.push_back({rule}); }
void RepeaterModel::ClearFaults() { faults_.clear(); }

int RepeaterModel::RequestLength(const uint8_t* head, size_t available)
{
    // A single byte is enough to rule out a foreign address; with none at all, head is not read.
    if (available < kFrameHeaderSize)
        return available == 1 && head[0] != kDeviceAddress ? -1 : 0;
    if (head[0] != kDeviceAddress)
        return -1;
    const uint8_t functionCode = head[kFunctionCodeOffset];
    // All flash steps share one function code, so the length cannot be looked up before the
    // sub-code has arrived.
    if (functionCode == kFnFlash && available <= kSubCodeOffset)
        return 0;
    const int subCode = functionCode == kFnFlash ? head[kSubCodeOffset] : kNoSubCode;
    const CommandSpec* command = FindCommand(functionCode, subCode);
    if (command == nullptr)
        return -1;
    // Only the packet step has a variable length; for it, requestLength covers just the fixed
    // part.
    if (subCode != kSubPacket)
        return command->requestLength;
    if (available <= kPacketLengthOffset)
        return 0;
    const uint8_t packetLength = head[kPacketLengthOffset];
    // A length byte of 2 adds 2 to the fixed part. Lengths of 0 and 1 pass here and get a
    // bad-argument status from StorePacket, whereas one above kFlashPacketSize makes the request
    // garbage, which gets no answer.
    return packetLength <= kFlashPacketSize ? command->requestLength + packetLength : -1;
}

// Reads the function code and sub-code without checking the size, so the request must be a whole
// frame as CutRequest delivers it.
Reply RepeaterModel::Handle(const std::vector<uint8_t>& request)
{
    Reply reply;
    const uint8_t functionCode = request[kFunctionCodeOffset];
    const int subCode = functionCode == kFnFlash ? request[kSubCodeOffset] : kNoSubCode;
    const std::optional<FaultRule> fault = TakeFault(functionCode, subCode);
    // The model's state stays as it was on this path; the answer is empty unless the fault is a
    // refusal.
    if (fault && FaultPreventsExecution(*fault, functionCode)) {
        if (fault->kind == FaultKind::RefusalStatus)
            reply.bytes = RefusalAnswer(*fault, request);
        reply.hangUp = fault->kind == FaultKind::HangUp;
        return reply;
    }
    // Execute also receives the reply because entering the boot loader and finishing an image
    // record their restart in it.
    reply.bytes = Execute(request, reply);
    if (fault)
        DamageAnswer(*fault, reply);
    return reply;
}

void RepeaterModel::FinishRestart(Firmware into)
{
    SetRunning(into);
}

// Rules are tried in the order they were added, and the first one due wins. With skip 2 and count
// 1, requests one and two pass, the third is hit (3 > 2, 0 applied) and the fourth passes because
// the count is used up.
std::optional<FaultRule> RepeaterModel::TakeFault(uint8_t functionCode, int subCode)
{
    std::optional<FaultRule> chosen;
    for (ActiveFault& fault : faults_) {
        const FaultRule& rule = fault.rule;
        if (rule.functionCode != functionCode)
            continue;
        // The sub-code matters only for the flash function; a negative one in the rule matches
        // every step.
        if (functionCode == kFnFlash && rule.subCode >= 0 && rule.subCode != subCode)
            continue;
        // Counted even when an earlier rule has already been chosen, so skip refers to matching
        // requests, not to requests this rule was free to hit.
        ++fault.seen;
        const bool due = fault.seen > rule.skip && (rule.count == 0 || fault.applied < rule.count);
        // A due rule that loses to an earlier one keeps its count: of two rules with skip 0 and
        // count 1, the first hits request one and the second request two.
        if (!due || chosen)
            continue;
        ++fault.applied;
        chosen = rule;
    }
    return chosen;
}

std::vector<uint8_t> RepeaterModel::Execute(const std::vector<uint8_t>& request, Reply& reply)
{
    const uint8_t functionCode = request[kFunctionCodeOffset];
    switch (functionCode) {
    case kFnIdentification:
        return MakeFrame(functionCode, Identification());
    case kFnReadSettings:
        return MakeFrame(functionCode, {settings_.begin(), settings_.end()});
    case kFnWriteSettings:
        return MakeFrame(functionCode, {WriteSettings(request.data() + kFrameHeaderSize)});
    case kFnStatusCounters:
        return MakeFrame(functionCode, StatusAnswer());
    case kFnResetCan:
        return MakeFrame(functionCode, {ResetCan()});
    default:
        // Every other function code lands here as a flash step, which relies on RequestLength
        // having turned unknown codes away.
        return ExecuteFlashStep(request, reply);
    }
}

std::vector<uint8_t> RepeaterModel::Identification() const
{
    const bool boot = running_ == Firmware::Boot;
    uint8_t kind = boot ? kFirmwareBoot : kFirmwareApplication;
    // The override replaces the kind byte alone; the version numbers still follow the running
    // firmware. The cast keeps the low eight bits.
    if (config_.firmwareKindOverride >= 0)
        kind = static_cast<uint8_t>(config_.firmwareKindOverride);
    return {boot ? config_.bootMajor : config_.appMajor, boot ? config_.bootMinor : config_.appMinor,
            config_.productCode, kind};
}

// The settings live in their own flash page, which both firmwares reach, so
// the boot firmware serves them as the application does.
uint8_t RepeaterModel::WriteSettings(const uint8_t* block)
{
    std::copy(block, block + kSettingsBlockSize, settings_.begin());
    // Grows even when the new block equals the old one. VirtualRepeater compares the count before
    // and after a request to decide whether to report the settings.
    ++settingsWrites_;
    return kStatusDone;
}

std::vector<uint8_t> RepeaterModel::StatusAnswer()
{
    // Reading has a side effect: each answer advances the counters first, so can0[0] is 7 higher
    // at every poll that no reset or SetCounters precedes.
    AdvanceTraffic(counters_);
    std::vector<uint8_t> data(kStatusDataSize);
    PutCounters(data.data(), counters_.can0);
    PutCounters(data.data() + 4 * kCountersPerChannel, counters_.can1);
    return data;
}

// Restarting the CAN controllers starts their statistics afresh.
uint8_t RepeaterModel::ResetCan()
{
    counters_ = StatusCounters{};
    ++canResets_;
    return kStatusDone;
}

std::vector<uint8_t> RepeaterModel::ExecuteFlashStep(const std::vector<uint8_t>& request, Reply& reply)
{
    const uint8_t subCode = request[kSubCodeOffset];
    const uint8_t* payload = request.data() + kFlashPayloadOffset;
    // This status stands for any step but enter-boot while the application runs, and for a
    // sub-code the switch does not list.
    uint8_t status = kStatusWrongFirmware;
    if (subCode == kSubEnterBoot)
        status = EnterBoot(reply);
    else if (running_ == Firmware::Boot) {
        switch (subCode) {
        case kSubPrepare: status = Prepare(); break;
        case kSubErase: status = Erase(payload); break;
        case kSubPacket: status = StorePacket(payload); break;
        case kSubBlock: status = ProgramBlock(payload); break;
        case kSubFinish: status = Finish(payload, reply); break;
        default: break;
        }
    }
    // A refused step is answered in the same form as an accepted one: its sub-code, then the
    // status.
    return MakeFrame(kFnFlash, {subCode, status});
}

uint8_t RepeaterModel::EnterBoot(Reply& reply)
{
    // The boot firmware is already what was asked for; it stays as it is.
    if (running_ == Firmware::Boot)
        return kStatusDone;
    // running_ does not change yet, so a boot loader step handled before FinishRestart still gets
    // the wrong-firmware status.
    reply.restartInto = Firmware::Boot;
    reply.restartMs = config_.restartMs;
    return kStatusDone;
}

} // namespace sim
