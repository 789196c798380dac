#pragma once
#include <QString>
#include <string>

#include "config/repeater_config.h"

class QSettings;

// The user's profile: section "Main Configuration" of organisation and
// application "Orvalen" (the registry on Windows, an INI file in the user's
// configuration folder elsewhere). Numbers are 32-bit, texts are strings.
inline constexpr const char* kProfileGroup = "Main Configuration";
inline constexpr const char* kKeySerialPort = "Serial Port";
inline constexpr const char* kKeyTxMailboxCount = "CAN TxMB Nums";
inline constexpr const char* kKeyTxTimeout = "CAN Tx Timeout";
inline constexpr const char* kKeyRxBufferCount = "CAN RxBuf Nums";
inline constexpr const char* kKeyUseDiffBps = "Use Diff BPS";
inline constexpr const char* kKeyCan1BpsIndex = "CAN1 Bps Index";
inline constexpr const char* kKeyImagePath = "FW Image Path";
QString UserBpsKey(int entry); // "User BPS Setup1" .. "User BPS Setup6"
// The program's own additions, beside the keys above.
inline constexpr const char* kKeyCounterLogFolder = "Counter Log Folder"; // text: folder of the last counter log
inline constexpr const char* kKeyLanguage = "Language";                   // text: "ko" or "en", the window's language
// text: "x,y,width,height" of the counter view when it last closed
inline constexpr const char* kKeyCounterViewPlace = "Counter View Place";
// text: folder of the settings file last saved, loaded or compared
inline constexpr const char* kKeySettingsFileFolder = "Settings File Folder";
// text: "1" when a lost port is reopened by itself once its adapter returns
inline constexpr const char* kKeyAutoReopen = "Reopen Returned Port";

// Reads the section with the defaults for missing or unreadable values and
// the clamps of the record.
RepeaterConfig LoadProfile(QSettings& profile);
void SaveProfile(QSettings& profile, const RepeaterConfig& config);
// The same on the user's own profile.
RepeaterConfig LoadUserSettings();
void SaveUserSettings(const RepeaterConfig& config);

// The folder the last counter log went to; empty when none was kept.
QString LoadCounterLogFolder();
void SaveCounterLogFolder(const QString& folder);

// The counter view's last place as "x,y,width,height"; empty when none was kept.
QString LoadCounterViewPlace();
void SaveCounterViewPlace(const QString& place);

// The folder of the last settings file; empty when none was kept.
QString LoadSettingsFileFolder();
void SaveSettingsFileFolder(const QString& folder);

// Whether the window reopens a lost port by itself when its adapter returns
// (and resumes polling if it ran); off unless the user turned it on.
bool LoadAutoReopen();
void SaveAutoReopen(bool on);

// The language code the window was last set to; empty when none was kept.
QString LoadLanguageCode();
void SaveLanguageCode(const QString& code);

// The trimmed path when it names an existing entry that is not a folder,
// else empty.
std::string ExistingFileOrEmpty(const QString& path);
