#pragma once
#include <cstdint>
#include <span>

#include "update/image_fault.h"
#include "update/image_placer.h"

// Places the data records (S1, S2, S3) of a Motorola S-record file; the
// header (S0) and the record counts (S5, S6) are checked and not needed, and
// the file ends at its termination record (S7, S8, S9). Lines are counted
// from 1; empty lines are passed over.
ImageFaultPlace PlaceSRecord(std::span<const uint8_t> file, ImagePlacer& placer);
