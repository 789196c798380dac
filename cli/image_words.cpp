/*
 * Puts image formats, faults, addresses and summaries into text for people and into fields for
 * JSON. ImageFaultPhrase joins the place, the fault's words and the address if there is one; the
 * number in `where` counts lines or program headers depending on the format, so the format has to
 * come along with the fault. ImageSummaryLine and ImageSummaryJson give the same summary in two
 * forms. The functions return their text and print nothing, which leaves the choice of stream to
 * the callers.
 */
#include "cli/image_words.h"

#include <cstdio>

#include "link/flash_commands.h"

namespace orvalenctl {

namespace {

std::string Hex16(uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", unsigned{value});
    return text;
}

// The words carry neither place nor final period, because ImageFaultPhrase puts the place before
// them and its callers end the sentence. None gives an empty string.
const char* FaultWords(ImageFault fault)
{
    switch (fault) {
    case ImageFault::BadCharacter:
        return "a character that does not belong in a record (each line is one record of hex digits)";
    case ImageFault::BadRecordLength:
        return "the record's length field does not match the record";
    case ImageFault::BadChecksum:
        return "the record's checksum does not match its bytes";
    case ImageFault::UnknownRecordType:
        return "a record type the format does not have";
    case ImageFault::Truncated:
        return "the file ends early (inside a record or a segment, or before its end record): it was cut short";
    case ImageFault::NotArmElf:
        return "not a 32-bit little-endian ARM ELF file";
    case ImageFault::BadElfHeader:
        return "its program header table does not fit in the file";
    case ImageFault::NoData:
        return "it holds no bytes to write";
    case ImageFault::OutsideRegion:
        return "data outside the application region";
    case ImageFault::Overlap:
        return "this address is given data twice (overlapping records or segments)";
    case ImageFault::ResetHandlerOutside:
        return "the reset handler does not point into the image";
    case ImageFault::None:
        break;
    }
    return "";
}

} // namespace

// A toolchain names records by line and ELF segments by program header.
std::string ImageFaultWhere(ImageFormat format, const ImageFaultPlace& fault)
{
    if (format == ImageFormat::Elf)
        return "program header " + std::to_string(fault.where);
    return "line " + std::to_string(fault.where);
}

const char* ImageFormatName(ImageFormat format)
{
    switch (format) {
    // Raw leaves the switch for the return below it, which also gives any value outside the enum a
    // valid string instead of no return at all.
    case ImageFormat::Raw:
        break;
    case ImageFormat::IntelHex:
        return "Intel HEX";
    case ImageFormat::SRecord:
        return "S-record";
    case ImageFormat::Elf:
        return "ELF";
    }
    return "raw binary";
}

// These keys are the "format" values in JSON output, so scripts may compare them; the wording in
// ImageFormatName can change without touching them.
const char* ImageFormatKey(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Raw:
        break;
    case ImageFormat::IntelHex:
        return "ihex";
    case ImageFormat::SRecord:
        return "srec";
    case ImageFormat::Elf:
        return "elf";
    }
    return "raw";
}

std::string AddressText(uint32_t address)
{
    // "0x", eight digits and the ending zero take 11 of the 12 bytes.
    char text[12];
    std::snprintf(text, sizeof text, "0x%08X", unsigned{address});
    return text;
}

std::string ImageFaultPhrase(ImageFormat format, const ImageFaultPlace& fault)
{
    // Where a header is at fault, no record or segment is to blame.
    const bool placed = fault.fault != ImageFault::NotArmElf && fault.fault != ImageFault::BadElfHeader &&
                        fault.fault != ImageFault::NoData && fault.fault != ImageFault::ResetHandlerOutside &&
                        !(format == ImageFormat::Elf && fault.fault == ImageFault::Truncated && !fault.hasAddress);
    std::string phrase = placed ? ImageFaultWhere(format, fault) + ": " : "";
    phrase += FaultWords(fault.fault);
    if (fault.hasAddress)
        phrase += " (" + AddressText(fault.address) + ")";
    return phrase;
}

std::string ImageSummaryLine(const ImageSummary& summary)
{
    return std::string(ImageFormatName(summary.format)) + ", " + std::to_string(summary.length) + " bytes for flash " +
           AddressText(summary.firstAddress) + "-" + AddressText(summary.lastAddress) + ", CRC " + Hex16(summary.crc);
}

nlohmann::ordered_json ImageSummaryJson(const ImageSummary& summary)
{
    // Addresses and CRC go out as JSON numbers, not hex text: 0x08004000 appears as 134234112.
    return {{"format", ImageFormatKey(summary.format)},
            {"length", summary.length},
            {"firstAddress", summary.firstAddress},
            {"lastAddress", summary.lastAddress},
            {"crc", summary.crc}};
}

} // namespace orvalenctl
