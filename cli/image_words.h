#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "update/image_file.h"
#include "update/image_summary.h"

// orvalenctl's English words for firmware image files: their formats, what
// is wrong with a broken or misplaced one, and what an update will write.
namespace orvalenctl {

// "Intel HEX"; for JSON "ihex".
const char* ImageFormatName(ImageFormat format);
const char* ImageFormatKey(ImageFormat format);

// "line 12: its checksum does not match its bytes": where a toolchain's
// file is broken, and what is wrong there.
std::string ImageFaultPhrase(ImageFormat format, const ImageFaultPlace& fault);

// "line 12", "program header 1": what a toolchain's file is counted in.
std::string ImageFaultWhere(ImageFormat format, const ImageFaultPlace& fault);

// "Intel HEX, 20000 bytes for flash 0x08004000-0x08008E1F, CRC 0x1A2B".
std::string ImageSummaryLine(const ImageSummary& summary);

// {"format":"ihex","length":20000,"firstAddress":...,"lastAddress":...,"crc":...}.
nlohmann::ordered_json ImageSummaryJson(const ImageSummary& summary);

// "0x08004000".
std::string AddressText(uint32_t address);

} // namespace orvalenctl
