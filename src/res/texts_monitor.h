#pragma once

#include "res/texts_common.h"
#include "res/translatable.h"

// Texts of status monitoring, the firmware version read and the CAN reset (UTF-8).

// The idle caption of 1054 is kTextMonitorStart (texts_app.h).
inline constexpr const char* kTextMonitorStopCaption = QT_TRANSLATE_NOOP("Orvalen", "통신 상태 모니터링 중지");
inline constexpr const char* kTextMonitorStarted =
    QT_TRANSLATE_NOOP("Orvalen", "CAN 통신 상태 모니터링을 시작하였습니다");
inline constexpr const char* kTextMonitorStopped =
    QT_TRANSLATE_NOOP("Orvalen", "CAN 통신 상태 모니터링을 중지하였습니다");
inline constexpr const char* kTextMonitorFailed =
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: 모니터링 중 통신 에러가 발생하여 모니터링을 중지합니다");

inline constexpr const char* kTextVersionReadOk =
    QT_TRANSLATE_NOOP("Orvalen", "Orvalen 제품 Firmware S/W 버전을 정상적으로 읽었습니다");
inline constexpr const char* kTextCanResetOk =
    QT_TRANSLATE_NOOP("Orvalen", "CAN 통신 리셋 명령을 정상적으로 수행하였습니다");
inline constexpr const char* kTextCanResetFailed =
    QT_TRANSLATE_NOOP("Orvalen", "CAN 통신 리셋 명령을 수행하는데 실패했습니다");

// Message-line forms; Open shows the same facts in a box, with a prefix.
inline constexpr const char* kTextNotThisProduct =
    QT_TRANSLATE_NOOP("Orvalen", "연결된 단말기는 Orvalen 제품이 아닙니다");
