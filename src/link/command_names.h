#pragma once
#include <cstdint>
#include <span>
#include <string>

// What a request asks for, from its own bytes and the command table: "0x04
// status", "0x2B identification", "0x15/0x40 flash packet 17". An answer is
// named after the request it answers. Plain words of the protocol, the same
// in every language, as the hex beside them.
std::string CommandName(std::span<const uint8_t> request);
