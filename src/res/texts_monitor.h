#pragma once

#include "texts_common.h"

// Texts of status monitoring, the firmware version read and the CAN reset (UTF-8).

// The idle caption of 1054 is kTextMonitorStart (texts_app.h).
inline constexpr const char* kTextMonitorStopCaption = "통신 상태 모니터링 중지";
inline constexpr const char* kTextMonitorStarted = "CAN 통신 상태 모니터링을 시작하였습니다";
inline constexpr const char* kTextMonitorStopped = "CAN 통신 상태 모니터링을 중지하였습니다";
inline constexpr const char* kTextMonitorFailed = "[ERROR]: 모니터링 중 통신 에러가 발생하여 모니터링을 중지합니다";

inline constexpr const char* kTextVersionReadOk = "Orvalen 제품 Firmware S/W 버전을 정상적으로 읽었습니다";
inline constexpr const char* kTextCanResetOk = "CAN 통신 리셋 명령을 정상적으로 수행하였습니다";
inline constexpr const char* kTextCanResetFailed = "CAN 통신 리셋 명령을 수행하는데 실패했습니다";

// Message-line forms; Open shows the same facts in a box, with a prefix.
inline constexpr const char* kTextNotThisProduct = "연결된 단말기는 Orvalen 제품이 아닙니다";
