#pragma once

// Texts of the application and the main window (UTF-8).

#include "orvalen_version.h"
#include "res/translatable.h"

inline constexpr const char* kAppName = "Orvalen"; // message-box titles, profile names
inline constexpr int kAppVersionMajor = ORVALEN_VERSION_MAJOR;
inline constexpr int kAppVersionMinor = ORVALEN_VERSION_MINOR;

inline constexpr const char* kTextWindowTitleFormat = "Orvalen Configuration & Monitoring Program v%d.%d";
inline constexpr const char* kTextAboutMenu = QT_TRANSLATE_NOOP("Orvalen", "Orvalen 정보(&A)..."); // string 101
inline constexpr const char* kTextAboutTitle = QT_TRANSLATE_NOOP("Orvalen", "Orvalen 정보");
inline constexpr const char* kTextAboutVersion = "Orvalen, 버전 " ORVALEN_VERSION_MAJOR_MINOR;
// The words before the version in kTextAboutVersion, which translate while
// the number comes from the build.
inline constexpr const char* kTextAboutVersionWords = QT_TRANSLATE_NOOP("Orvalen", "Orvalen, 버전 ");
inline constexpr const char* kTextAboutNotice = QT_TRANSLATE_NOOP("Orvalen", "Copyright (C) Orvalen");
// The line under the name in the logo (picture 1003), drawn in the language
// of the window.
inline constexpr const char* kTextLogoTagline = QT_TRANSLATE_NOOP("Orvalen", "CAN 리피터 설정 도구");
inline constexpr const char* kTextMessageLinePlaceholder = QT_TRANSLATE_NOOP("Orvalen", "메시지 표시창");

inline constexpr const char* kTextChoosePort =
    QT_TRANSLATE_NOOP("Orvalen", "Orvalen에 연결된 RS232 통신 포트를 선택하시길 바랍니다");

// Connection control.
inline constexpr const char* kTextOpenPortFailed =
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: 지정한 시리얼 포트를 여는데 실패했습니다");
inline constexpr const char* kTextLinkEstablished =
    QT_TRANSLATE_NOOP("Orvalen", "Orvalen 제품에 정상적으로 RS232 통신을 연결하였습니다");
inline constexpr const char* kTextNotOurProductBox =
    QT_TRANSLATE_NOOP("Orvalen", "[INFO]: 연결된 단말기는 Orvalen 제품이 아닙니다");
inline constexpr const char* kTextNoAnswerBox =
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: 연결된 단말기로부터 응답이 없습니다");
inline constexpr const char* kTextLinkReleased =
    QT_TRANSLATE_NOOP("Orvalen", "Orvalen 제품에 연결된 RS232 통신 연결을 해제하였습니다");

// Device-status field 1050; the version is major.minor.
inline constexpr const char* kTextAppFirmwareFormat = QT_TRANSLATE_NOOP("Orvalen", "App S/W 실행 중,  V%u.%u");
inline constexpr const char* kTextBootFirmwareFormat = QT_TRANSLATE_NOOP("Orvalen", "Boot S/W 실행 중,  V%u.%u");
inline constexpr const char* kTextUnknownDevice = QT_TRANSLATE_NOOP("Orvalen", "Unknown Device");

// Caption of button 1054 whenever polling is off.
inline constexpr const char* kTextMonitorStart = QT_TRANSLATE_NOOP("Orvalen", "통신 상태 모니터링 시작");

// Language entries of the window's context menu; each names its language in
// that language, so neither is translated.
inline constexpr const char* kTextLanguageEnglish = "English";
inline constexpr const char* kTextLanguageKorean = "한국어";
// The message line after a language was chosen from the menu.
inline constexpr const char* kTextLanguageNextStart =
    QT_TRANSLATE_NOOP("Orvalen", "표시 언어는 프로그램을 다시 시작하면 바뀝니다");
