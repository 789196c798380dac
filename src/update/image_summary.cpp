/*
 * Collects what the user sees before an update, with the CRC taken over the whole padded image.
 */
#include "update/image_summary.h"

#include "link/crc16_modbus.h"
#include "link/flash_commands.h"

ImageSummary SummarizeImage(ImageFormat format, std::span<const uint8_t> image)
{
    ImageSummary summary;
    summary.format = format;
    summary.length = static_cast<uint32_t>(image.size());
    summary.firstAddress = kFlashApplicationStart;
    // Inclusive: 4 bytes end at start + 3, and an empty image ends where it starts.
    summary.lastAddress = kFlashApplicationStart + summary.length - (image.empty() ? 0 : 1);
    summary.crc = Crc16ModbusLong(image.size(), image.data());
    return summary;
}
