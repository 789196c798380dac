// The S-record reader on any bytes: see placed_image_check.h.
#include "fuzz/placed_image_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckPlacedImage(ImageFormat::SRecord, std::span<const uint8_t>(data, size));
    return 0;
}
