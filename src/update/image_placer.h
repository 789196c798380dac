#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "update/image_fault.h"

// Puts a toolchain image's bytes at their flash addresses into the image
// buffer, whose offset 0 is the application region's first address. Every
// byte must fall inside the region and be placed once; what is not placed
// keeps the buffer's 0xFF, as erased flash has it.
class ImagePlacer {
public:
    // `buffer` already holds 0xFF; it must reach at least to the region's end.
    explicit ImagePlacer(std::span<uint8_t> buffer);

    // `where` names the line or segment the bytes come from.
    ImageFaultPlace Put(uint32_t address, std::span<const uint8_t> bytes, uint32_t where);
    // Offset just after the highest byte placed; 0 when nothing was.
    uint32_t End() const { return end_; }

private:
    std::span<uint8_t> buffer_;
    std::vector<uint8_t> placed_; // 1 for each byte already placed
    uint32_t end_ = 0;
};
