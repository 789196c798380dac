#pragma once

#include "res/translatable.h"

// Texts of the settings files in the window: save, load and the comparison
// with the repeater (UTF-8). The settings-file library says what it found
// (src/settings_file/finding.h); these word it, naming the file's keys where
// the user has to edit the file, and the panel's labels elsewhere.

// Context menu entries (Ctrl+S, Ctrl+O, Ctrl+D).
inline constexpr const char* kTextSaveSettingsFileMenu = QT_TRANSLATE_NOOP("Orvalen", "설정을 파일로 저장(&S)…");
inline constexpr const char* kTextLoadSettingsFileMenu = QT_TRANSLATE_NOOP("Orvalen", "파일에서 설정 불러오기(&L)…");
inline constexpr const char* kTextCompareSettingsFileMenu = QT_TRANSLATE_NOOP("Orvalen", "파일과 비교(&F)…");

// File dialogs.
inline constexpr const char* kTextSaveSettingsFileTitle = QT_TRANSLATE_NOOP("Orvalen", "설정을 파일로 저장");
inline constexpr const char* kTextLoadSettingsFileTitle = QT_TRANSLATE_NOOP("Orvalen", "설정 파일 불러오기");
inline constexpr const char* kTextCompareSettingsFileTitle = QT_TRANSLATE_NOOP("Orvalen", "리피터와 비교할 설정 파일");
inline constexpr const char* kTextSettingsFileFilter =
    QT_TRANSLATE_NOOP("Orvalen", "설정 파일 (*.json);;모든 파일 (*)");
inline constexpr const char* kTextSettingsFileName = "repeater-settings.json";

// Save. %1 is the file.
inline constexpr const char* kTextSettingsSavedFormat =
    QT_TRANSLATE_NOOP("Orvalen", "[INFO]: 설정을 파일에 저장했습니다: %1");
// Above the settings (kTextDifferenceLineFormat) the saved panel changes
// against what the repeater was last known to hold.
inline constexpr const char* kTextSavedDiffersFromDevice =
    QT_TRANSLATE_NOOP("Orvalen", "저장한 설정은 리피터에서 마지막으로 읽거나 쓴 설정과 다릅니다:");
// %1 the file; the system's reason goes underneath.
inline constexpr const char* kTextSettingsSaveFailedFormat =
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: 설정 파일을 저장할 수 없습니다: %1");

// Load. %1 is the file; the reason for a refusal goes underneath.
inline constexpr const char* kTextSettingsLoadFailedFormat =
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: 설정 파일을 불러올 수 없습니다: %1");
// Under it, why, one text per kind of refusal.
// %1 the system's reason.
inline constexpr const char* kTextFileUnreadableFormat = QT_TRANSLATE_NOOP("Orvalen", "파일을 읽을 수 없습니다: %1");
// When the system gave no reason.
inline constexpr const char* kTextFileUnreadable = QT_TRANSLATE_NOOP("Orvalen", "파일을 읽을 수 없습니다.");
// The reasons met most, in the window's language; others stay in the system's words.
inline constexpr const char* kTextCauseNoSuchFile = QT_TRANSLATE_NOOP("Orvalen", "파일이 없습니다");
inline constexpr const char* kTextCausePermissionDenied = QT_TRANSLATE_NOOP("Orvalen", "읽을 권한이 없습니다");
inline constexpr const char* kTextFileIsFolder = QT_TRANSLATE_NOOP("Orvalen", "폴더입니다. 설정 파일을 고르세요.");
inline constexpr const char* kTextFileNotRegular =
    QT_TRANSLATE_NOOP("Orvalen", "일반 파일이 아닙니다 (FIFO나 장치 등). 설정 파일을 고르세요.");
// %1 the largest size in KiB.
inline constexpr const char* kTextFileTooLargeFormat =
    QT_TRANSLATE_NOOP("Orvalen", "%1 KiB보다 커서 설정 파일일 수 없습니다.");
inline constexpr const char* kTextFileNotJson = QT_TRANSLATE_NOOP(
    "Orvalen", "JSON 형식이 아닙니다. 이 창이나 'orvalenctl --json settings read'가 저장한 파일에서 시작하세요.");
// %1 what is wrong, one of the findings below.
inline constexpr const char* kTextFileUnusableFormat =
    QT_TRANSLATE_NOOP("Orvalen", "리피터에 줄 수 없는 설정입니다: %1");
// What is wrong inside a file. %1 is where, by the file's keys
// ("userBpsDecoded[2].brp"); the other arguments as noted.
inline constexpr const char* kTextFindingNotAnObject = QT_TRANSLATE_NOOP("Orvalen", "설정은 JSON 객체 하나여야 합니다");
inline constexpr const char* kTextFindingUnknownKeyFormat =
    QT_TRANSLATE_NOOP("Orvalen", "알 수 없는 키 \"%1\"이(가) 있습니다");
inline constexpr const char* kTextFindingMissingKeyFormat = QT_TRANSLATE_NOOP("Orvalen", "키 \"%1\"이(가) 없습니다");
// %2 the key that may stand in for it.
inline constexpr const char* kTextFindingMissingEitherKeyFormat =
    QT_TRANSLATE_NOOP("Orvalen", "키 \"%1\"(또는 \"%2\")이(가) 없습니다");
inline constexpr const char* kTextFindingNotSixWordsFormat =
    QT_TRANSLATE_NOOP("Orvalen", "%1은(는) 숫자 6개의 배열이어야 합니다");
inline constexpr const char* kTextFindingNotSixEntriesFormat =
    QT_TRANSLATE_NOOP("Orvalen", "%1은(는) 항목 6개의 배열이어야 합니다");
// %2 the largest number taken.
inline constexpr const char* kTextFindingOutOfRangeFormat =
    QT_TRANSLATE_NOOP("Orvalen", "%1은(는) 0부터 %2까지의 정수여야 합니다");
// %2 the entry's name ("User BPS 2"), %3 the word.
inline constexpr const char* kTextFindingUnusableWordFormat = QT_TRANSLATE_NOOP(
    "Orvalen", "%1 (%2) %3은(는) 쓸 수 있는 비트 타이밍이 아닙니다. 빈 항목은 0으로, 아니면 비트 31을 켜고 "
               "BRP, TS1, TS2(TS1이 TS2보다 큼)로 10~1000 kbit/s가 되는 값을 주세요");
// %1 and %3 the two keys, %2 and %4 what each holds.
inline constexpr const char* kTextFindingFormsDisagreeFormat =
    QT_TRANSLATE_NOOP("Orvalen", "%1 %2와(과) %3 %4이(가) 서로 다릅니다. 하나를 고치고 다른 하나는 지우세요");
inline constexpr const char* kTextFindingEntryNotObjectFormat =
    QT_TRANSLATE_NOOP("Orvalen", "%1은(는) \"set\", \"brp\", \"ts1\", \"ts2\"를 가진 객체여야 합니다");
// %2 the unknown key.
inline constexpr const char* kTextFindingEntryUnknownKeyFormat =
    QT_TRANSLATE_NOOP("Orvalen", "%1에 알 수 없는 키 \"%2\"이(가) 있습니다");
inline constexpr const char* kTextFindingFlagNotBoolFormat =
    QT_TRANSLATE_NOOP("Orvalen", "%1은(는) true 또는 false여야 합니다");
// %2 the missing key.
inline constexpr const char* kTextFindingFieldMissingFormat =
    QT_TRANSLATE_NOOP("Orvalen", "%1은(는) 설정된 항목인데 \"%2\"이(가) 없습니다");
// %2 the value given, %3 what BRP, TS1 and TS2 give.
inline constexpr const char* kTextFindingDerivedDisagreesFormat = QT_TRANSLATE_NOOP(
    "Orvalen", "%1은(는) %2이지만 BRP, TS1, TS2로는 %3입니다. brp, ts1, ts2를 고치세요. 나머지는 그 값에서 정해집니다");
// %2 the names the list takes.
inline constexpr const char* kTextFindingUnknownCan1NameFormat =
    QT_TRANSLATE_NOOP("Orvalen", "%1은(는) 다음 중 하나여야 합니다: %2");
// %1 the entry's name ("User BPS 6"), %2 the word's key ("userBps[5]"), %3 the CAN1 key.
inline constexpr const char* kTextFindingCan1EntryEmptyFormat = QT_TRANSLATE_NOOP(
    "Orvalen", "CAN1이 %1(으)로 설정되어 있지만 그 항목이 비어 있습니다. %2을(를) 채우거나 다른 %3을(를) 고르세요");
inline constexpr const char* kTextSettingsLoaded =
    QT_TRANSLATE_NOOP("Orvalen", "[INFO]: 파일의 설정을 불러왔습니다 (리피터에는 아직 쓰지 않았습니다)");
inline constexpr const char* kTextSettingsLoadedClampedFormat =
    QT_TRANSLATE_NOOP("Orvalen", "파일의 설정을 불러왔습니다: %1\n일부 값은 리피터가 받는 값으로 바뀌었습니다.");
// One changed value: %1 the panel's label, %2 the file's value, %3 the value
// the panel and the repeater take.
inline constexpr const char* kTextSettingsClampFormat = QT_TRANSLATE_NOOP("Orvalen", "%1: 파일 값 %2 → %3");

// One differing setting as a line: %1 the panel's label, %2 the repeater's
// value, %3 the file's.
inline constexpr const char* kTextDifferenceLineFormat = QT_TRANSLATE_NOOP("Orvalen", "%1: 리피터 %2, 파일 %3");
// The values of settings as the comparison shows them.
inline constexpr const char* kTextValueEmptyEntry = QT_TRANSLATE_NOOP("Orvalen", "비어 있음");
inline constexpr const char* kTextValueUsed = QT_TRANSLATE_NOOP("Orvalen", "사용");
inline constexpr const char* kTextValueNotUsed = QT_TRANSLATE_NOOP("Orvalen", "사용 안 함");

// Comparison with the repeater.
inline constexpr const char* kTextCompareNeedsLink =
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: 파일과 비교하려면 포트를 열고 모니터링을 멈추세요");
inline constexpr const char* kTextCompareDone =
    QT_TRANSLATE_NOOP("Orvalen", "[INFO]: 리피터의 설정을 파일과 비교했습니다");
inline constexpr const char* kTextCompareTitle = QT_TRANSLATE_NOOP("Orvalen", "설정 비교 - Orvalen");
// %1 is the file.
inline constexpr const char* kTextCompareSameFormat =
    QT_TRANSLATE_NOOP("Orvalen", "차이 없음: 리피터가 %1 의 설정을 그대로 가지고 있습니다.");
// %1 the file, %2 how many settings differ; the table of them follows.
inline constexpr const char* kTextCompareDifferentFormat =
    QT_TRANSLATE_NOOP("Orvalen", "리피터와 %1 의 설정이 다른 항목 (%2개):");
// Above the file's values that are compared as the repeater would take them.
inline constexpr const char* kTextCompareClampsHeading =
    QT_TRANSLATE_NOOP("Orvalen", "파일 값 중 리피터가 받는 값으로 바꾸어 비교한 것:");
inline constexpr const char* kTextCompareTextName = QT_TRANSLATE_NOOP("Orvalen", "비교 결과");
// The table: a mark per row, the panel's label, each side's value.
inline constexpr const char* kTextCompareTableName = QT_TRANSLATE_NOOP("Orvalen", "다른 설정");
inline constexpr const char* kTextCompareColumnMark = QT_TRANSLATE_NOOP("Orvalen", "넣기");
inline constexpr const char* kTextCompareColumnSetting = QT_TRANSLATE_NOOP("Orvalen", "설정");
inline constexpr const char* kTextCompareColumnRepeater = QT_TRANSLATE_NOOP("Orvalen", "리피터");
inline constexpr const char* kTextCompareColumnFile = QT_TRANSLATE_NOOP("Orvalen", "파일");
inline constexpr const char* kTextCompareApply = QT_TRANSLATE_NOOP("Orvalen", "표시한 파일 값을 패널에 넣기(&P)");
// %1 how many values; Write settings sends them.
inline constexpr const char* kTextCompareAppliedFormat =
    QT_TRANSLATE_NOOP("Orvalen", "[INFO]: 파일 값 %1개를 패널에 넣었습니다 (리피터에는 아직 쓰지 않았습니다)");
inline constexpr const char* kTextCompareCopy = QT_TRANSLATE_NOOP("Orvalen", "복사(&C)");
inline constexpr const char* kTextCompareClose = QT_TRANSLATE_NOOP("Orvalen", "닫기");

// Every text above that the window translates, for the language checks.
inline constexpr const char* kSettingsFileTexts[] = {
    kTextSaveSettingsFileMenu,
    kTextLoadSettingsFileMenu,
    kTextCompareSettingsFileMenu,
    kTextSaveSettingsFileTitle,
    kTextLoadSettingsFileTitle,
    kTextCompareSettingsFileTitle,
    kTextSettingsFileFilter,
    kTextSettingsSavedFormat,
    kTextSavedDiffersFromDevice,
    kTextSettingsSaveFailedFormat,
    kTextSettingsLoadFailedFormat,
    kTextFileUnreadableFormat,
    kTextFileUnreadable,
    kTextCauseNoSuchFile,
    kTextCausePermissionDenied,
    kTextFileIsFolder,
    kTextFileNotRegular,
    kTextFileTooLargeFormat,
    kTextFileNotJson,
    kTextFileUnusableFormat,
    kTextFindingNotAnObject,
    kTextFindingUnknownKeyFormat,
    kTextFindingMissingKeyFormat,
    kTextFindingMissingEitherKeyFormat,
    kTextFindingNotSixWordsFormat,
    kTextFindingNotSixEntriesFormat,
    kTextFindingOutOfRangeFormat,
    kTextFindingUnusableWordFormat,
    kTextFindingFormsDisagreeFormat,
    kTextFindingEntryNotObjectFormat,
    kTextFindingEntryUnknownKeyFormat,
    kTextFindingFlagNotBoolFormat,
    kTextFindingFieldMissingFormat,
    kTextFindingDerivedDisagreesFormat,
    kTextFindingUnknownCan1NameFormat,
    kTextFindingCan1EntryEmptyFormat,
    kTextSettingsLoaded,
    kTextSettingsLoadedClampedFormat,
    kTextSettingsClampFormat,
    kTextDifferenceLineFormat,
    kTextValueEmptyEntry,
    kTextValueUsed,
    kTextValueNotUsed,
    kTextCompareNeedsLink,
    kTextCompareDone,
    kTextCompareTitle,
    kTextCompareSameFormat,
    kTextCompareDifferentFormat,
    kTextCompareClampsHeading,
    kTextCompareTextName,
    kTextCompareTableName,
    kTextCompareColumnMark,
    kTextCompareColumnSetting,
    kTextCompareColumnRepeater,
    kTextCompareColumnFile,
    kTextCompareApply,
    kTextCompareAppliedFormat,
    kTextCompareCopy,
    kTextCompareClose,
};
