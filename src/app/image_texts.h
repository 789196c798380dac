#pragma once
#include <QString>

#include "update/image_file.h"
#include "update/image_summary.h"

// The window's words around a chosen firmware image.

// "Intel HEX, 20,000 바이트, Flash 0x08004000~0x08008E1F, CRC 0x1A2B".
QString ImageSummaryText(const ImageSummary& summary);

// Beside a refused image on the message line: where a toolchain's file is
// broken and why, then what an image must be; empty for a refusal that is
// not about what the file holds (it could not be read).
QString ImageRefusalDetail(const ImageLoadResult& loaded);
