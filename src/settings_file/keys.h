#pragma once

namespace orvalenctl {

// The keys of a settings file, as 'settings read --json' writes them and
// 'settings write' and 'provision --settings' take them.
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

} // namespace orvalenctl
