#pragma once

#include "res/translatable.h"

// Texts of the settings files in the window: save, load and the comparison
// with the repeater (UTF-8). The reasons a file is refused and the compared
// fields come from the settings-file library in orvalenctl's words, so both
// front ends say the same of the same file.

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
// Above the fields, as 'settings diff' words them, that the saved panel
// changes against what the repeater was last known to hold.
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
inline constexpr const char* kTextFileIsFolder = QT_TRANSLATE_NOOP("Orvalen", "폴더입니다. 설정 파일을 고르세요.");
inline constexpr const char* kTextFileNotRegular =
    QT_TRANSLATE_NOOP("Orvalen", "일반 파일이 아닙니다 (FIFO나 장치 등). 설정 파일을 고르세요.");
// %1 the largest size in KiB.
inline constexpr const char* kTextFileTooLargeFormat =
    QT_TRANSLATE_NOOP("Orvalen", "%1 KiB보다 커서 설정 파일일 수 없습니다.");
inline constexpr const char* kTextFileNotJson = QT_TRANSLATE_NOOP(
    "Orvalen", "JSON 형식이 아닙니다. 이 창이나 'orvalenctl --json settings read'가 저장한 파일에서 시작하세요.");
// %1 what is wrong, in the settings file's own key names (orvalenctl's words).
inline constexpr const char* kTextFileUnusableFormat =
    QT_TRANSLATE_NOOP("Orvalen", "리피터에 줄 수 없는 설정입니다: %1");
inline constexpr const char* kTextSettingsLoaded =
    QT_TRANSLATE_NOOP("Orvalen", "[INFO]: 파일의 설정을 불러왔습니다 (리피터에는 아직 쓰지 않았습니다)");
inline constexpr const char* kTextSettingsLoadedClampedFormat =
    QT_TRANSLATE_NOOP("Orvalen", "파일의 설정을 불러왔습니다: %1\n일부 값은 리피터가 받는 값으로 바뀌었습니다.");
// One changed value: %1 the field as the file names it, %2 the file's value,
// %3 the value the panel and the repeater take.
inline constexpr const char* kTextSettingsClampFormat = QT_TRANSLATE_NOOP("Orvalen", "%1: 파일 값 %2 → %3");

// Comparison with the repeater.
inline constexpr const char* kTextCompareNeedsLink =
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: 파일과 비교하려면 포트를 열고 모니터링을 멈추세요");
inline constexpr const char* kTextCompareDone =
    QT_TRANSLATE_NOOP("Orvalen", "[INFO]: 리피터의 설정을 파일과 비교했습니다");
inline constexpr const char* kTextCompareTitle = QT_TRANSLATE_NOOP("Orvalen", "설정 비교 - Orvalen");
// %1 is the file.
inline constexpr const char* kTextCompareSameFormat =
    QT_TRANSLATE_NOOP("Orvalen", "차이 없음: 리피터가 %1 의 설정을 그대로 가지고 있습니다.");
// %1 the file, %2 how many fields differ; the fields follow, one a line.
inline constexpr const char* kTextCompareDifferentFormat =
    QT_TRANSLATE_NOOP("Orvalen", "리피터와 %1 의 설정이 다른 항목 (%2개):");
// Above the file's values that are compared as the repeater would take them.
inline constexpr const char* kTextCompareClampsHeading =
    QT_TRANSLATE_NOOP("Orvalen", "파일 값 중 리피터가 받는 값으로 바꾸어 비교한 것:");
inline constexpr const char* kTextCompareTextName = QT_TRANSLATE_NOOP("Orvalen", "비교 결과");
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
    kTextFileIsFolder,
    kTextFileNotRegular,
    kTextFileTooLargeFormat,
    kTextFileNotJson,
    kTextFileUnusableFormat,
    kTextSettingsLoaded,
    kTextSettingsLoadedClampedFormat,
    kTextSettingsClampFormat,
    kTextCompareNeedsLink,
    kTextCompareDone,
    kTextCompareTitle,
    kTextCompareSameFormat,
    kTextCompareDifferentFormat,
    kTextCompareClampsHeading,
    kTextCompareTextName,
    kTextCompareCopy,
    kTextCompareClose,
};
