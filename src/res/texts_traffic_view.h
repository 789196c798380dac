#pragma once

#include "res/translatable.h"

// Texts of the line traffic view (UTF-8): every frame the window sends and
// receives, kept for a while and saved as a frame trace.

inline constexpr const char* kTextTrafficViewMenu = QT_TRANSLATE_NOOP("Orvalen", "통신 내용 보기(&T)...");
inline constexpr const char* kTextTrafficViewTitle = QT_TRANSLATE_NOOP("Orvalen", "통신 내용 - Orvalen");
// Above the frames, naming their columns.
inline constexpr const char* kTextTrafficColumns =
    QT_TRANSLATE_NOOP("Orvalen", "열기 후 ms, 방향 (-> 보냄, <- 받음), 명령, 판정, 바이트 (16진수)");
inline constexpr const char* kTextTrafficListName = QT_TRANSLATE_NOOP("Orvalen", "통신 프레임 목록");

inline constexpr const char* kTextTrafficPause = QT_TRANSLATE_NOOP("Orvalen", "표시 멈춤(&P)");
inline constexpr const char* kTextTrafficResume = QT_TRANSLATE_NOOP("Orvalen", "표시 계속(&P)");
inline constexpr const char* kTextTrafficClear = QT_TRANSLATE_NOOP("Orvalen", "지우기(&C)");
inline constexpr const char* kTextSaveTrace = QT_TRANSLATE_NOOP("Orvalen", "트레이스로 저장(&S)...");

// %1 frames kept, %2 the most kept.
inline constexpr const char* kTextTrafficKeptFormat = QT_TRANSLATE_NOOP("Orvalen", "프레임 %1개 보관 (최대 %2개)");
inline constexpr const char* kTextTrafficPausedFormat =
    QT_TRANSLATE_NOOP("Orvalen", "표시 멈춤: 기록은 계속됩니다, 프레임 %1개 보관 (최대 %2개)");

// Between the first frames kept and the newest: %1 frames left out.
inline constexpr const char* kTextTrafficLeftOutFormat =
    QT_TRANSLATE_NOOP("Orvalen", "…… 여기서 프레임 %1개를 생략했습니다 (처음과 최근 프레임만 보관) ……");
// Before the frames of a later Open; %1 the port.
inline constexpr const char* kTextTrafficReopenedFormat =
    QT_TRANSLATE_NOOP("Orvalen", "―――― %1 다시 열기: 시간은 여기서부터 ――――");

inline constexpr const char* kTextSaveTraceDialogTitle = QT_TRANSLATE_NOOP("Orvalen", "통신 내용을 트레이스로 저장");
inline constexpr const char* kTextTraceFilter = QT_TRANSLATE_NOOP("Orvalen", "트레이스 파일 (*.txt);;모든 파일 (*)");
inline constexpr const char* kTextTraceFileNameFormat = "orvalen-trace-%1.txt"; // %1: local yyyyMMdd-HHmmss
// %1 the file, %2 the system's reason.
inline constexpr const char* kTextSaveTraceFailedFormat =
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: 트레이스 파일을 저장할 수 없습니다: %1 (%2)");
