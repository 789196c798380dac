#pragma once

// Texts of the bit-timing assistant (UTF-8). English for now; a translation
// replaces this table as a whole.

// The button in the User BPS dialog's free space that opens the assistant.
inline constexpr const char* kTextBitTimingAssistantButton = "&Find timing...";

inline constexpr const char* kTextBitTimingTitle = "Bit-timing assistant";
inline constexpr const char* kTextBitTimingRateLabel = "&Bit rate:";
inline constexpr const char* kTextBitTimingRateHint = "e.g. 83.333k, 500000, 1M";
inline constexpr const char* kTextBitTimingPointLabel = "&Sampling point (%):";
inline constexpr const char* kTextBitTimingPointHint = "75 (middle of the advised 70-80 %)";
inline constexpr const char* kTextBitTimingUse = "&Use";
inline constexpr const char* kTextBitTimingCancel = "Cancel";

// Result list columns.
inline constexpr const char* kTextBitTimingColumns[] = {"BRP", "TS1", "TS2", "Bit rate (bit/s)", "Error", "Sampling point"};

// Below the list; %1 shown, %2 all valid combinations (the CAN clock in %3 MHz).
inline constexpr const char* kTextBitTimingShownFormat =
    "The best %1 of %2 valid combinations at %3 MHz. Pick one and press Use.";
inline constexpr const char* kTextBitTimingEnterRate = "Type the bit rate to search for.";
inline constexpr const char* kTextBitTimingRateNotANumber = "The bit rate is not a number (e.g. 83.333k, 500000, 1M).";
inline constexpr const char* kTextBitTimingRateTooFine = "The bit rate is finer than 0.001 bit/s.";
inline constexpr const char* kTextBitTimingRateOutOfRange = "The bit rate must lie between 10k and 1M.";
inline constexpr const char* kTextBitTimingPointNotANumber = "The sampling point is not a number (e.g. 75 or 87.5).";
inline constexpr const char* kTextBitTimingPointTooFine = "The sampling point is finer than 0.001 %.";
inline constexpr const char* kTextBitTimingPointOutOfRange = "The sampling point must lie between 50 % and 100 %.";
