// The profile's numbers as any 32-bit values a hand-edited profile (or
// registry) may hold, through the clamps the desktop program applies when it
// loads them. The result must always be a configuration the panel can show
// and the device accepts; applying it twice changes nothing. (Reading the
// values out of QSettings is Qt's own code and stays outside this target.)
#include "config/repeater_config.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    ProfileNumbers numbers;
    numbers.txMailboxCount = in.Long();
    numbers.txTimeoutMs = in.Long();
    numbers.rxBufferCount = in.Long();
    numbers.useDifferentBps = in.Long();
    numbers.can1BpsIndex = in.Long();
    for (uint32_t& word : numbers.userBps)
        word = in.Flag() ? (in.Long() | 0x80000000u) : in.Long();

    RepeaterConfig config;
    ApplyProfileNumbers(config, numbers);
    FUZZ_CHECK(config.txMailboxCount >= kTxMailboxCountMin && config.txMailboxCount <= kTxMailboxCountMax);
    FUZZ_CHECK(config.txTimeoutMs >= kTxTimeoutMsMin && config.txTimeoutMs <= kTxTimeoutMsMax);
    FUZZ_CHECK(config.rxBufferCount >= kRxBufferCountMin && config.rxBufferCount <= kRxBufferCountMax);
    FUZZ_CHECK(config.can1BpsIndex >= 0 && config.can1BpsIndex <= kCan1BpsIndexMax);
    for (const UserBpsSetup word : config.userBps)
        FUZZ_CHECK(UserBpsOrEmpty(word) == word);
    FUZZ_CHECK(MissingCan1UserBpsEntry(config) == 0);

    // What the program saves is what it loads next time.
    ProfileNumbers saved;
    saved.txMailboxCount = config.txMailboxCount;
    saved.txTimeoutMs = config.txTimeoutMs;
    saved.rxBufferCount = config.rxBufferCount;
    saved.useDifferentBps = static_cast<uint32_t>(config.useDifferentBps);
    saved.can1BpsIndex = static_cast<uint32_t>(config.can1BpsIndex);
    for (int entry = 0; entry < kUserBpsCount; ++entry)
        saved.userBps[entry] = config.userBps[entry];
    RepeaterConfig reloaded;
    ApplyProfileNumbers(reloaded, saved);
    FUZZ_CHECK(reloaded.txMailboxCount == config.txMailboxCount && reloaded.txTimeoutMs == config.txTimeoutMs &&
               reloaded.rxBufferCount == config.rxBufferCount && reloaded.useDifferentBps == config.useDifferentBps &&
               reloaded.can1BpsIndex == config.can1BpsIndex && reloaded.userBps == config.userBps);
    return 0;
}
