#pragma once
#include "translatable.h"

// Texts of the bit-timing assistant (UTF-8). English for now; a translation
// replaces this table as a whole.

// The button in the User BPS dialog's free space that opens the assistant.
inline constexpr const char* kTextBitTimingAssistantButton = QT_TRANSLATE_NOOP("Orvalen", "&Find timing...");

inline constexpr const char* kTextBitTimingTitle = QT_TRANSLATE_NOOP("Orvalen", "Bit-timing assistant");
inline constexpr const char* kTextBitTimingRateLabel = QT_TRANSLATE_NOOP("Orvalen", "&Bit rate:");
inline constexpr const char* kTextBitTimingRateHint = QT_TRANSLATE_NOOP("Orvalen", "e.g. 83.333k, 500000, 1M");
inline constexpr const char* kTextBitTimingPointLabel = QT_TRANSLATE_NOOP("Orvalen", "&Sampling point (%):");
inline constexpr const char* kTextBitTimingPointHint = QT_TRANSLATE_NOOP("Orvalen", "75 (middle of the advised 70-80 %)");
inline constexpr const char* kTextBitTimingUse = QT_TRANSLATE_NOOP("Orvalen", "&Use");
inline constexpr const char* kTextBitTimingCancel = QT_TRANSLATE_NOOP("Orvalen", "Cancel");

// Result list columns.
inline constexpr const char* kTextBitTimingColumns[] = {QT_TRANSLATE_NOOP("Orvalen", "BRP"), QT_TRANSLATE_NOOP("Orvalen", "TS1"), QT_TRANSLATE_NOOP("Orvalen", "TS2"), QT_TRANSLATE_NOOP("Orvalen", "Bit rate (bit/s)"), QT_TRANSLATE_NOOP("Orvalen", "Error"), QT_TRANSLATE_NOOP("Orvalen", "Sampling point")};

// Below the list; %1 shown, %2 all valid combinations (the CAN clock in %3 MHz).
inline constexpr const char* kTextBitTimingShownFormat =
    QT_TRANSLATE_NOOP("Orvalen", "The best %1 of %2 valid combinations at %3 MHz. Pick one and press Use.");
inline constexpr const char* kTextBitTimingEnterRate = QT_TRANSLATE_NOOP("Orvalen", "Type the bit rate to search for.");
inline constexpr const char* kTextBitTimingRateNotANumber = QT_TRANSLATE_NOOP("Orvalen", "The bit rate is not a number (e.g. 83.333k, 500000, 1M).");
inline constexpr const char* kTextBitTimingRateTooFine = QT_TRANSLATE_NOOP("Orvalen", "The bit rate is finer than 0.001 bit/s.");
inline constexpr const char* kTextBitTimingRateOutOfRange = QT_TRANSLATE_NOOP("Orvalen", "The bit rate must lie between 10k and 1M.");
inline constexpr const char* kTextBitTimingPointNotANumber = QT_TRANSLATE_NOOP("Orvalen", "The sampling point is not a number (e.g. 75 or 87.5).");
inline constexpr const char* kTextBitTimingPointTooFine = QT_TRANSLATE_NOOP("Orvalen", "The sampling point is finer than 0.001 %.");
inline constexpr const char* kTextBitTimingPointOutOfRange = QT_TRANSLATE_NOOP("Orvalen", "The sampling point must lie between 50 % and 100 %.");
