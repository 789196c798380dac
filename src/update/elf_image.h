#pragma once
#include <cstdint>
#include <span>

#include "update/image_fault.h"
#include "update/image_placer.h"

// Places the loadable segments (PT_LOAD) of a 32-bit little-endian ARM ELF
// file at their physical addresses, where the linker put them in flash; the
// part of a segment beyond its file size is RAM the startup code clears and
// is not placed. Program headers are counted from 0.
ImageFaultPlace PlaceElf(std::span<const uint8_t> file, ImagePlacer& placer);
