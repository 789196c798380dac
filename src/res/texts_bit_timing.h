#pragma once
#include "res/translatable.h"

// Texts of the bit-timing assistant (UTF-8), Korean like the rest of the
// window; the English catalogue holds their English.

// The button in the User BPS dialog's free space that opens the assistant.
inline constexpr const char* kTextBitTimingAssistantButton = QT_TRANSLATE_NOOP("Orvalen", "타이밍 찾기(&F)...");

inline constexpr const char* kTextBitTimingTitle = QT_TRANSLATE_NOOP("Orvalen", "비트 타이밍 도우미");
inline constexpr const char* kTextBitTimingRateLabel = QT_TRANSLATE_NOOP("Orvalen", "CAN 통신 속도(&B):");
inline constexpr const char* kTextBitTimingRateHint = QT_TRANSLATE_NOOP("Orvalen", "예: 83.333k, 500000, 1M");
inline constexpr const char* kTextBitTimingPointLabel = QT_TRANSLATE_NOOP("Orvalen", "샘플링 포인트 (%)(&S):");
inline constexpr const char* kTextBitTimingPointHint = QT_TRANSLATE_NOOP("Orvalen", "75 (권장 범위 70~80 %의 가운데)");
inline constexpr const char* kTextBitTimingUse = QT_TRANSLATE_NOOP("Orvalen", "사용(&U)");
inline constexpr const char* kTextBitTimingCancel = QT_TRANSLATE_NOOP("Orvalen", "취소(&C)");

// Result list columns.
inline constexpr const char* kTextBitTimingColumns[] = {
    QT_TRANSLATE_NOOP("Orvalen", "BRP"),  QT_TRANSLATE_NOOP("Orvalen", "TS1"),
    QT_TRANSLATE_NOOP("Orvalen", "TS2"),  QT_TRANSLATE_NOOP("Orvalen", "통신 속도 (bit/s)"),
    QT_TRANSLATE_NOOP("Orvalen", "오차"), QT_TRANSLATE_NOOP("Orvalen", "샘플링 포인트")};

// Below the list; %1 shown, %2 all valid combinations (the CAN clock in %3 MHz).
inline constexpr const char* kTextBitTimingShownFormat = QT_TRANSLATE_NOOP(
    "Orvalen", "%3 MHz 클럭에서 가능한 조합 %2개 중 가장 가까운 %1개입니다. 하나를 골라 사용을 누르십시오.");
inline constexpr const char* kTextBitTimingEnterRate = QT_TRANSLATE_NOOP("Orvalen", "찾을 CAN BPS를 입력하십시오.");
inline constexpr const char* kTextBitTimingRateNotANumber =
    QT_TRANSLATE_NOOP("Orvalen", "CAN BPS가 숫자가 아닙니다 (예: 83.333k, 500000, 1M).");
inline constexpr const char* kTextBitTimingRateTooFine =
    QT_TRANSLATE_NOOP("Orvalen", "CAN BPS는 0.001 bit/s 단위까지만 지정할 수 있습니다.");
inline constexpr const char* kTextBitTimingRateOutOfRange =
    QT_TRANSLATE_NOOP("Orvalen", "CAN BPS는 10k에서 1M 사이여야 합니다.");
inline constexpr const char* kTextBitTimingPointNotANumber =
    QT_TRANSLATE_NOOP("Orvalen", "Sampling Point가 숫자가 아닙니다 (예: 75 또는 87.5).");
inline constexpr const char* kTextBitTimingPointTooFine =
    QT_TRANSLATE_NOOP("Orvalen", "Sampling Point는 0.001 % 단위까지만 지정할 수 있습니다.");
inline constexpr const char* kTextBitTimingPointOutOfRange =
    QT_TRANSLATE_NOOP("Orvalen", "Sampling Point는 50 %에서 100 % 사이여야 합니다.");
