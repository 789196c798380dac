#pragma once
#include <cstdint>

// Why a toolchain's image file cannot be placed into the application region,
// or why a placed image cannot start.
enum class ImageFault {
    None,
    BadCharacter,        // a record holds a character that is no hex digit, or does not start its line
    BadRecordLength,     // a record's length field disagrees with its text, or is too short for its type
    BadChecksum,         // a record's checksum does not match its bytes
    UnknownRecordType,   // a record type the format does not have
    Truncated,           // the file ends inside a record, before its end record, or inside a segment
    NotArmElf,           // an ELF file, but not 32-bit little-endian ARM
    BadElfHeader,        // its header or program header table does not fit the file
    NoData,              // it places no byte at all
    OutsideRegion,       // a byte outside the application region
    Overlap,             // a byte placed twice
    ResetHandlerOutside, // the vector table's reset handler (the address) is no Thumb address inside the image
};

// Where the fault is: the line (Intel HEX, S-record, counted from 1) or the
// program header (ELF, counted from 0), and the flash address concerned.
struct ImageFaultPlace {
    ImageFault fault = ImageFault::None;
    uint32_t where = 0;
    bool hasAddress = false;
    uint32_t address = 0;
    bool operator==(const ImageFaultPlace&) const = default;
};
