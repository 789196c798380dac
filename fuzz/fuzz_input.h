#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

// The fuzzer's bytes read as a stream of choices. Past the end every read
// gives zeros, so any input is a complete script.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Empty() const { return at_ >= size_; }
    size_t Left() const { return Empty() ? 0 : size_ - at_; }

    uint8_t Byte() { return Empty() ? 0 : data_[at_++]; }
    uint16_t Word() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
    uint32_t Long() { return Word() | (uint32_t{Word()} << 16); }
    // A number in 0..limit - 1 (limit > 0).
    uint32_t Below(uint32_t limit) { return Long() % limit; }
    bool Flag() { return (Byte() & 1) != 0; }
    // Up to `count` bytes, fewer at the end.
    std::span<const uint8_t> Take(size_t count)
    {
        const size_t n = count < Left() ? count : Left();
        const std::span<const uint8_t> taken(data_ + at_, n);
        at_ += n;
        return taken;
    }
    std::span<const uint8_t> Rest() { return Take(Left()); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// A broken property: libFuzzer keeps the input that showed it.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition);                    \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
