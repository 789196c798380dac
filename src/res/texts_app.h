#pragma once

// Texts of the application and the main window (UTF-8).

#include "orvalen_version.h"

inline constexpr const char* kAppName = "Orvalen"; // message-box titles, profile names
inline constexpr int kAppVersionMajor = ORVALEN_VERSION_MAJOR;
inline constexpr int kAppVersionMinor = ORVALEN_VERSION_MINOR;

inline constexpr const char* kTextWindowTitleFormat = "Orvalen Configuration & Monitoring Program v%d.%d";
inline constexpr const char* kTextAboutMenu = "Orvalen 정보(&A)..."; // string 101
inline constexpr const char* kTextAboutTitle = "Orvalen 정보";
inline constexpr const char* kTextAboutVersion = "Orvalen, 버전 " ORVALEN_VERSION_MAJOR_MINOR;
inline constexpr const char* kTextAboutNotice = "Copyright (C) Orvalen";
inline constexpr const char* kTextMessageLinePlaceholder = "메시지 표시창";

inline constexpr const char* kTextChoosePort = "Orvalen에 연결된 RS232 통신 포트를 선택하시길 바랍니다";

// Connection control.
inline constexpr const char* kTextOpenPortFailed = "[ERROR]: 지정한 시리얼 포트를 여는데 실패했습니다";
inline constexpr const char* kTextLinkEstablished = "Orvalen 제품에 정상적으로 RS232 통신을 연결하였습니다";
inline constexpr const char* kTextNotOurProductBox = "[INFO]: 연결된 단말기는 Orvalen 제품이 아닙니다";
inline constexpr const char* kTextNoAnswerBox = "[ERROR]: 연결된 단말기로부터 응답이 없습니다";
inline constexpr const char* kTextLinkReleased = "Orvalen 제품에 연결된 RS232 통신 연결을 해제하였습니다";

// Device-status field 1050; the version is major.minor.
inline constexpr const char* kTextAppFirmwareFormat = "App S/W 실행 중,  V%u.%u";
inline constexpr const char* kTextBootFirmwareFormat = "Boot S/W 실행 중,  V%u.%u";
inline constexpr const char* kTextUnknownDevice = "Unknown Device";

// Caption of button 1054 whenever polling is off.
inline constexpr const char* kTextMonitorStart = "통신 상태 모니터링 시작";
