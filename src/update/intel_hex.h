#pragma once
#include <cstdint>
#include <span>

#include "update/image_fault.h"
#include "update/image_placer.h"

// Places the data records of an Intel HEX file (types 00 and 01, addresses
// from 02 and 04; the start addresses of 03 and 05 are checked and not
// needed). Lines are counted from 1; empty lines are passed over, and the
// file ends at its end record.
ImageFaultPlace PlaceIntelHex(std::span<const uint8_t> file, ImagePlacer& placer);
