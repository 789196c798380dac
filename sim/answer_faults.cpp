#include "answer_faults.h"

#include <algorithm>

#include "crc16_modbus.h"
#include "frame.h"
#include "protocol.h"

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
    case 0x10:
    case 0x17:
        return 2;
    case kFlashFunction:
        return 3;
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

std::vector<uint8_t> AnswerFrame(uint8_t functionCode, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> frame(data.size() + 4);
    BuildFrame(frame.data(), functionCode, data.data(), static_cast<uint16_t>(data.size()));
    return frame;
}

void SealFrame(std::vector<uint8_t>& frame)
{
    const auto body = static_cast<uint16_t>(frame.size() - 2);
    const uint16_t crc = Crc16Modbus(body, frame.data());
    frame[body] = static_cast<uint8_t>(crc);
    frame[body + 1] = static_cast<uint8_t>(crc >> 8);
}

std::vector<uint8_t> RefusalAnswer(const FaultRule& rule, const std::vector<uint8_t>& request)
{
    const uint8_t functionCode = request[1];
    const auto status = static_cast<uint8_t>(ParamOr(rule.param, 1));
    if (functionCode == kFlashFunction)
        return AnswerFrame(functionCode, {request[2], status});
    return AnswerFrame(functionCode, {status});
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
        SealFrame(frame);
        return;
    case FaultKind::WrongFunction:
        frame[1] ^= kHeaderFlip;
        SealFrame(frame);
        return;
    case FaultKind::WrongSubCode:
        // Byte 2 is the echoed sub-code of a flash step and the first data
        // byte of any other answer; either way the host must not accept it.
        frame[2] ^= kHeaderFlip;
        SealFrame(frame);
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
    }
}

} // namespace sim
