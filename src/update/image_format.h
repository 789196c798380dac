#pragma once
#include <cstdint>
#include <span>

// What a firmware file holds, judged by its first bytes: a raw image of the
// flash, or a file made by a toolchain that carries its own addresses.
enum class ImageFormat { Raw, IntelHex, SRecord, Elf };

// The first bytes ImageFormatOf needs.
inline constexpr uint32_t kImageFormatHeadLength = 4;

// A file whose first word is a stack pointer in RAM stays a raw image, so
// every image that loads raw keeps loading the same way; only a file the raw
// rules would refuse is read for a toolchain's format.
ImageFormat ImageFormatOf(std::span<const uint8_t> head);

// The little-endian word at `bytes`.
uint32_t LittleEndian32(const uint8_t* bytes);

// The vector table's first word points into the controller's RAM.
bool IsStackPointerInRam(uint32_t word);
