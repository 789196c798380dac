#pragma once

#include "res/texts_common.h"
#include "res/translatable.h"

// Texts of the counter view and its log (UTF-8), one table for the whole
// window so a translation finds them together.

inline constexpr const char* kTextCounterViewButton = QT_TRANSLATE_NOOP("Orvalen", "카운터 보기(&K)");
inline constexpr const char* kTextCounterViewMenu = QT_TRANSLATE_NOOP("Orvalen", "카운터 보기(&K)...");
inline constexpr const char* kTextCounterViewTitle = QT_TRANSLATE_NOOP("Orvalen", "카운터 보기 - Orvalen");

// Columns of the counter table, left to right.
inline constexpr const char* kTextCounterColumns[] = {
    QT_TRANSLATE_NOOP("Orvalen", "카운터"),          QT_TRANSLATE_NOOP("Orvalen", "현재값"),
    QT_TRANSLATE_NOOP("Orvalen", "Δ (변화량)"),      QT_TRANSLATE_NOOP("Orvalen", "초당 (최근 1초)"),
    QT_TRANSLATE_NOOP("Orvalen", "초당 (최근 1분)"), QT_TRANSLATE_NOOP("Orvalen", "상태"),
};
inline constexpr const char* kTextNoRateYet = "-";
// Beside an error counter that counted since the last reset; the colour
// alone would not reach everyone.
inline constexpr const char* kTextLatchedMarker = QT_TRANSLATE_NOOP("Orvalen", "⚠ 오류 증가");
// A counter read lower than before; %1 is how often since the last reset.
inline constexpr const char* kTextWrapMarkerFormat = QT_TRANSLATE_NOOP("Orvalen", "↻ 되돌아감 %1회");
// A counter that started again from zero (CAN reset, power cycle); %1 is how
// often since the last reset of the deltas.
inline constexpr const char* kTextRestartMarkerFormat = QT_TRANSLATE_NOOP("Orvalen", "⟲ 다시 시작 %1회");

inline constexpr const char* kTextResetDeltas = QT_TRANSLATE_NOOP("Orvalen", "Δ 초기화(&R)");

// Polling state line.
inline constexpr const char* kTextPollingWaiting =
    QT_TRANSLATE_NOOP("Orvalen", "대기 중: 주 화면에서 통신 상태 모니터링을 시작하면 값이 표시됩니다");
inline constexpr const char* kTextPollingRunning = QT_TRANSLATE_NOOP("Orvalen", "● 모니터링 중");
inline constexpr const char* kTextPollingStoppedFormat = QT_TRANSLATE_NOOP("Orvalen", "■ 정지됨: %1");
// Why polling stopped, in the order of PollingStop.
inline constexpr const char* kTextPollingStopReasons[] = {
    QT_TRANSLATE_NOOP("Orvalen", "사용자가 모니터링을 중지했습니다"),
    QT_TRANSLATE_NOOP("Orvalen", "통신 포트를 닫았습니다"),
    QT_TRANSLATE_NOOP("Orvalen", "주 화면을 닫았습니다"),
    QT_TRANSLATE_NOOP("Orvalen", "장치가 응답하지 않습니다"),
    QT_TRANSLATE_NOOP("Orvalen", "잘못된 응답이 연속으로 들어왔습니다"),
};

// Open reached another device than the one the history holds; %1 the port.
inline constexpr const char* kTextNewDeviceFormat =
    QT_TRANSLATE_NOOP("Orvalen", "다른 장치 (%1): 이전 장치의 기록을 지우고 새로 시작합니다");

// Plot.
inline constexpr const char* kTextPlotTitle =
    QT_TRANSLATE_NOOP("Orvalen", "초당 증가량 (표에서 체크한 카운터, 최근 10분; CAN0 실선, CAN1 점선)");
inline constexpr const char* kTextPlotTimeAxis = QT_TRANSLATE_NOOP("Orvalen", "시각");
inline constexpr const char* kTextPlotRateAxis = QT_TRANSLATE_NOOP("Orvalen", "초당 증가량 (1/초)");

// What a screen reader says of the plot: its name, and as its description a
// line per plotted counter (%1 the counter, %2 its newest rate, %3 its
// highest), or the hint while none is ticked.
inline constexpr const char* kTextPlotName = QT_TRANSLATE_NOOP("Orvalen", "카운터 그래프");
inline constexpr const char* kTextPlotSummaryFormat = QT_TRANSLATE_NOOP("Orvalen", "%1: 최근 %2/초, 최고 %3/초");
inline constexpr const char* kTextPlotNothingTicked =
    QT_TRANSLATE_NOOP("Orvalen", "표에서 카운터를 체크하면 여기에 그래프를 그립니다");
// Under the pointer: a counter's rate at the time shown above it.
inline constexpr const char* kTextPlotValueFormat = QT_TRANSLATE_NOOP("Orvalen", "%1: %2/초");
inline constexpr const char* kTextCounterTableName = QT_TRANSLATE_NOOP("Orvalen", "카운터 표");

// The plot as a picture for a report.
inline constexpr const char* kTextSaveImage = QT_TRANSLATE_NOOP("Orvalen", "이미지 저장(&I)...");
inline constexpr const char* kTextSaveImageDialogTitle = QT_TRANSLATE_NOOP("Orvalen", "그래프 이미지 저장 (PNG)");
inline constexpr const char* kTextSaveImageFilter = QT_TRANSLATE_NOOP("Orvalen", "PNG 이미지 (*.png)");
inline constexpr const char* kTextImageFileNameFormat = "orvalen-plot-%1.png"; // %1: local yyyyMMdd-HHmmss
inline constexpr const char* kTextSaveImageFailedFormat =
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: 그래프 이미지를 저장할 수 없습니다: %1");

// CSV log.
inline constexpr const char* kTextLogStart = QT_TRANSLATE_NOOP("Orvalen", "CSV 기록 시작(&L)...");
inline constexpr const char* kTextLogStop = QT_TRANSLATE_NOOP("Orvalen", "CSV 기록 중지(&L)");
inline constexpr const char* kTextLogDialogTitle = QT_TRANSLATE_NOOP("Orvalen", "카운터 기록 파일 (CSV)");
inline constexpr const char* kTextLogFilter = QT_TRANSLATE_NOOP("Orvalen", "CSV 파일 (*.csv);;모든 파일 (*)");
inline constexpr const char* kTextLogFileNameFormat = "orvalen-counters-%1.csv"; // %1: local yyyyMMdd-HHmmss
inline constexpr const char* kTextLogIdle = QT_TRANSLATE_NOOP("Orvalen", "CSV 기록 안 함");
inline constexpr const char* kTextLogActiveFormat = QT_TRANSLATE_NOOP("Orvalen", "기록 중: %1");
// The log ended because the link reaches another device; %1 the file.
inline constexpr const char* kTextLogEndedOtherDeviceFormat =
    QT_TRANSLATE_NOOP("Orvalen", "다른 장치가 연결되어 기록을 끝냈습니다: %1");
// %1 the file, %2 the system's reason.
inline constexpr const char* kTextLogOpenFailedFormat =
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: 기록 파일을 만들 수 없습니다: %1 (%2)");
inline constexpr const char* kTextLogWriteFailedFormat =
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: 기록 파일에 쓰지 못해 기록을 중지했습니다: %1 (%2). 모니터링은 계속됩니다");

// The main window while the view is closed and its log runs: the window's
// title followed by this.
inline constexpr const char* kTextTitleLogSuffix = QT_TRANSLATE_NOOP("Orvalen", " - CSV 기록 중");
// Exit while a log runs; %1 the file.
inline constexpr const char* kTextExitEndsLogFormat = QT_TRANSLATE_NOOP("Orvalen", "CSV 기록이 진행 중입니다: %1");
inline constexpr const char* kTextExitEndsLogQuestion =
    QT_TRANSLATE_NOOP("Orvalen", "종료하면 기록이 끝납니다. 종료할까요?");
