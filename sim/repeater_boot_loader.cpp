// The boot firmware's flash steps: prepare, erase, collect packets, program a
// block, check the whole image and start it.
#include <algorithm>

#include "link/crc16_modbus.h"
#include "link/flash_commands.h"
#include "link/frame.h"
#include "sim/repeater_model.h"

namespace sim {
namespace {

// Erase and Finish both go through this check, so they accept the same range of image lengths,
// with both bounds included.
bool ImageLengthAllowed(uint32_t length)
{
    return length >= kImageLengthMin && length <= kImageLengthMax;
}

// Adding one byte less than a page before the division rounds up: 2049 gives 4096 / 2048 = 2
// pages, or 4096 bytes, while 2048 gives 4095 / 2048 = 1 page and stays 2048.
uint32_t RoundUpToPage(uint32_t length)
{
    return (length + kFlashPageSize - 1) / kFlashPageSize * kFlashPageSize;
}

} // namespace

// Runs from Prepare and from SetRunning. Flash contents, programmed marks and the list of written
// blocks survive it; only the permission to go on writing is lost.
void RepeaterModel::ForgetBootLoaderSession()
{
    prepared_ = false;
    erased_ = false;
    erasedLength_ = 0;
    std::fill(blockFilled_.begin(), blockFilled_.end(), false);
}

uint8_t RepeaterModel::Prepare()
{
    // A second prepare also revokes an earlier erase, so packets and blocks are refused until
    // Erase has run again.
    ForgetBootLoaderSession();
    prepared_ = true;
    return kStatusDone;
}

uint8_t RepeaterModel::Erase(const uint8_t* payload)
{
    if (!prepared_)
        return kStatusOutOfOrder;
    const uint32_t length = GetBigEndian32(payload);
    if (!ImageLengthAllowed(length))
        return kStatusBadArgument;
    // The cap keeps both fills inside the arrays, which hold kFlashAreaSize entries, should
    // rounding go past their end.
    const uint32_t pages = std::min(RoundUpToPage(length), kFlashAreaSize);
    std::fill_n(flash_.begin(), pages, 0xFF);
    std::fill_n(programmed_.begin(), pages, false);
    std::fill(blockFilled_.begin(), blockFilled_.end(), false);
    erased_ = true;
    // Keeps the length asked for, not the rounded one, because ProgramBlock and Finish measure
    // against the image and not against the pages.
    erasedLength_ = length;
    writtenBlocks_.clear();
    return kStatusDone;
}

uint8_t RepeaterModel::StorePacket(const uint8_t* payload)
{
    if (!erased_)
        return kStatusOutOfOrder;
    const uint8_t index = payload[0];
    const uint8_t length = payload[1];
    // The index fixes the place in the block, so packets may arrive in any order and a repeated
    // one overwrites its earlier copy.
    const uint32_t offset = uint32_t{index} * kFlashPacketSize;
    if (length < 2 || length > kFlashPacketSize || offset + length > kFlashBlockSize)
        return kStatusBadArgument;
    std::copy_n(payload + 2, length, blockBuffer_.begin() + offset);
    std::fill_n(blockFilled_.begin() + offset, length, true);
    return kStatusDone;
}

// The buffer is spent by every block write, accepted or not, so a block can
// never be made of packets that were meant for the one before.
uint8_t RepeaterModel::ProgramBlock(const uint8_t* payload)
{
    if (!erased_)
        return kStatusOutOfOrder;
    const uint32_t address = GetBigEndian32(payload);
    const uint16_t length = GetBigEndian16(payload + 4);
    const uint16_t blockCrc = GetBigEndian16(payload + 6);
    // Swapping ahead of the checks leaves the member all false on every return below, while
    // `filled` keeps the old marks for this call.
    std::vector<bool> filled(kFlashBlockSize, false);
    filled.swap(blockFilled_);

    if (length < 2 || length > kFlashBlockSize || address < kFlashApplicationStart)
        return kStatusBadArgument;
    const uint32_t offset = address - kFlashApplicationStart;
    // The sum is formed in 64 bits so that an address near the top of the 32-bit range cannot wrap
    // round to a small value.
    if (uint64_t{offset} + length > erasedLength_)
        return kStatusBadArgument;
    if (!std::all_of(filled.begin(), filled.begin() + length, [](bool b) { return b; }))
        return kStatusOutOfOrder;
    if (Crc16Modbus(length, blockBuffer_.data()) != blockCrc)
        return kStatusCrcMismatch;
    // Goes by the marks, not the bytes, so data of 0xFF count as programmed too, and one
    // overlapping byte refuses the whole block.
    if (std::any_of(programmed_.begin() + offset, programmed_.begin() + offset + length, [](bool b) { return b; }))
        return kStatusNotErased;

    std::copy_n(blockBuffer_.begin(), length, flash_.begin() + offset);
    std::fill_n(programmed_.begin() + offset, length, true);
    writtenBlocks_.push_back(address);
    return kStatusDone;
}

uint8_t RepeaterModel::Finish(const uint8_t* payload, Reply& reply)
{
    if (!erased_)
        return kStatusOutOfOrder;
    const uint32_t length = GetBigEndian32(payload);
    const uint16_t imageCrc = GetBigEndian16(payload + 4);
    if (!ImageLengthAllowed(length) || length > erasedLength_)
        return kStatusBadArgument;
    // The CRC runs over flash from its start, gaps included: a block never written counts as 0xFF
    // bytes, and only this comparison can reveal it.
    if (Crc16ModbusLong(length, flash_.data()) != imageCrc)
        return kStatusCrcMismatch;
    lastFinishedLength_ = length;
    // Only announces the restart; the boot firmware keeps running, and its session stays open,
    // until FinishRestart.
    reply.restartInto = Firmware::Application;
    reply.restartMs = config_.restartMs;
    return kStatusDone;
}

} // namespace sim
