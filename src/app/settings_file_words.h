#pragma once
#include <QString>
#include <cstdint>

#include "settings_file/difference.h"
#include "settings_file/finding.h"
#include "settings_file/json_codec.h"
#include "settings_file/reader.h"

// The window's words, in its language, for what the settings-file library
// found: why a file was refused, and the settings a file or a comparison
// names, by the panel's own labels.

// Why a file was refused, for under the refusal's headline.
QString RefusalText(const settingsfile::SettingsFileRefusal& refusal);
// What is wrong inside a file, naming the file's keys the user has to edit.
QString FindingText(const settingsfile::Finding& finding);

// The panel's label of a setting ("CAN 송신 Timeout(msec)", "User BPS 3").
QString SettingLabel(settingsfile::Setting setting, int entry);
// A value as the panel shows it: rate and sampling point of a User BPS word,
// the list's text of a mailbox count or a CAN1 index.
QString SettingValueText(settingsfile::Setting setting, int64_t value);

// "CAN 송신 Timeout(msec): 리피터 900, 파일 500"
QString DifferenceLineText(const settingsfile::SettingsDifference& difference);
// "CAN 송신 Timeout(msec): 파일 값 150 → 200"
QString ClampLineText(const settingsfile::SettingsClamp& clamp);
