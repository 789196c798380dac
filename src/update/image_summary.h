#pragma once
#include <cstdint>
#include <span>

#include "update/image_format.h"

// What an update will write, shown before anything is: the file's format,
// the image's length, the flash addresses it covers and the CRC the
// repeater checks at the end.
struct ImageSummary {
    ImageFormat format = ImageFormat::Raw;
    uint32_t length = 0;
    uint32_t firstAddress = 0;
    uint32_t lastAddress = 0; // inclusive
    uint16_t crc = 0;
};

// `image` is the loaded image, padded length and all.
ImageSummary SummarizeImage(ImageFormat format, std::span<const uint8_t> image);
