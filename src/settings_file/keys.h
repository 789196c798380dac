#pragma once

namespace settingsfile {

// The keys of a settings file, as 'settings read --json' writes them and
// 'settings write', 'provision --settings' and the window take them.
inline constexpr const char* kUserBpsKey = "userBps";
inline constexpr const char* kDecodedKey = "userBpsDecoded";
inline constexpr const char* kMailboxKey = "txMailboxCount";
inline constexpr const char* kTimeoutKey = "txTimeoutMs";
inline constexpr const char* kRxBuffersKey = "rxBufferCount";
inline constexpr const char* kDifferentBpsKey = "useDifferentBps";
inline constexpr const char* kCan1IndexKey = "can1BpsIndex";
inline constexpr const char* kCan1NameKey = "can1BpsName";

inline constexpr const char* kSettingsKeys[] = {kUserBpsKey,   kDecodedKey,      kMailboxKey,   kTimeoutKey,
                                                kRxBuffersKey, kDifferentBpsKey, kCan1IndexKey, kCan1NameKey};
inline constexpr const char* kRequiredSettingsKeys[] = {kMailboxKey, kTimeoutKey, kRxBuffersKey, kDifferentBpsKey};

// The keys of one readable User BPS entry: the flag, the fields of the word,
// and what follows from them.
inline constexpr const char* kSetKey = "set";
inline constexpr const char* kBrpKey = "brp";
inline constexpr const char* kTs1Key = "ts1";
inline constexpr const char* kTs2Key = "ts2";
inline constexpr const char* kSjwKey = "sjw";
inline constexpr const char* kBitRateKey = "bitRate";
inline constexpr const char* kSamplingPointKey = "samplingPoint";
inline constexpr const char* kValidKey = "valid";

inline constexpr const char* kEntryFieldKeys[] = {kBrpKey, kTs1Key, kTs2Key, kSjwKey};
inline constexpr const char* kEntryDerivedKeys[] = {kBitRateKey, kSamplingPointKey, kValidKey};

} // namespace settingsfile
