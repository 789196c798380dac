#include "sim/answer_faults.h"

#include <algorithm>

#include "link/frame.h"
#include "link/protocol.h"

namespace sim {
namespace {

constexpr uint8_t kFlashFunction = Command::kFlashFunctionCode;
constexpr uint8_t kNoiseByte = 0xFF;
constexpr uint8_t kExtraByte = 0xEE;
// Sets the top bit: still a byte the host can receive, never the one it expects.
constexpr uint8_t kHeaderFlip = 0x80;

uint32_t ParamOr(uint32_t param, uint32_t fallback)
{
    return param == 0 ? fallback : param;
}

} // namespace

std::optional<size_t> StatusOffset(uint8_t functionCode)
{
    switch (functionCode) {
    case Command::WriteSettings.functionCode:
    case Command::ResetCan.functionCode:
        return kFrameHeaderSize;
    case kFlashFunction:
        return kFlashPayloadOffset;
    default:
        return std::nullopt;
    }
}

bool FaultPreventsExecution(const FaultRule& rule, uint8_t functionCode)
{
    switch (rule.kind) {
    case FaultKind::Silence:
    case FaultKind::HangUp:
        return true;
    case FaultKind::RefusalStatus:
        return StatusOffset(functionCode).has_value();
    default:
        return false;
    }
}

std::vector<uint8_t> RefusalAnswer(const FaultRule& rule, const std::vector<uint8_t>& request)
{
    const uint8_t functionCode = request[kFunctionCodeOffset];
    const auto status = static_cast<uint8_t>(ParamOr(rule.param, 1));
    if (functionCode == kFlashFunction)
        return MakeFrame(functionCode, {request[kSubCodeOffset], status});
    return MakeFrame(functionCode, {status});
}

void DamageAnswer(const FaultRule& rule, Reply& reply)
{
    std::vector<uint8_t>& frame = reply.bytes;
    switch (rule.kind) {
    case FaultKind::Silence:
    case FaultKind::HangUp:
        frame.clear();
        reply.hangUp = rule.kind == FaultKind::HangUp;
        return;
    case FaultKind::ShortAnswer:
        frame.resize(frame.size() - std::min<size_t>(ParamOr(rule.param, 1), frame.size()));
        return;
    case FaultKind::BadCrc:
        frame.back() ^= 0xFF;
        return;
    case FaultKind::WrongAddress:
        frame[0] = kDeviceAddress + 1;
        ResealFrame(frame);
        return;
    case FaultKind::WrongFunction:
        frame[kFunctionCodeOffset] ^= kHeaderFlip;
        ResealFrame(frame);
        return;
    case FaultKind::WrongSubCode:
        // Only a flash step's answer echoes a sub-code. Byte 2 of any other
        // answer is data, and changed under a fresh CRC it would be a sound
        // answer with another version or other settings, which no host can
        // tell from the real one; such answers go out as they are.
        if (frame[kFunctionCodeOffset] != Command::kFlashFunctionCode)
            return;
        frame[kSubCodeOffset] ^= kHeaderFlip;
        ResealFrame(frame);
        return;
    case FaultKind::RefusalStatus:
        // Answers without a status byte cannot say no; they go out as they are.
        return;
    case FaultKind::ExtraBytes:
        frame.insert(frame.end(), ParamOr(rule.param, 3), kExtraByte);
        return;
    case FaultKind::LateAnswer:
        reply.delayMs = rule.param;
        return;
    case FaultKind::NoiseBefore:
        frame.insert(frame.begin(), ParamOr(rule.param, 3), kNoiseByte);
        return;
    case FaultKind::AlteredData: {
        // Resealed, so only a host that compares the content can notice.
        const size_t last = frame.size() - kFrameCrcSize - 1;
        frame[std::min<size_t>(kFrameHeaderSize + rule.param, last)] ^= 0xFF;
        ResealFrame(frame);
        return;
    }
    }
}

} // namespace sim
