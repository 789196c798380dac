#pragma once
#include <QString>
#include <cstddef>

#include "link/identification.h"
#include "link/status_reply.h"
#include "res/texts_app.h"
#include "res/texts_config.h"
#include "res/texts_monitor.h"
#include "res/texts_update.h"
#include "update/image_file.h"

// The window's words for the outcomes the models hand back, one table per
// judgement. Each text is the UTF-8 source a translation would look up, so a
// window in another language changes how a row is shown, never a model.

// What the message line shows: the text and whether it is an error.
struct LineMessage {
    const char* text;
    bool error;
};

template <typename Outcome>
struct OutcomeLine {
    Outcome outcome;
    LineMessage line;
};

template <typename Outcome>
struct OutcomeText {
    Outcome outcome;
    const char* text;
};

// The row for `outcome`. Every table lists every outcome of its enum (the
// table tests hold each one), so the first row is only a guard.
template <typename Row, size_t N, typename Outcome>
constexpr const Row& RowOf(const Row (&table)[N], Outcome outcome)
{
    for (const Row& row : table) {
        if (row.outcome == outcome)
            return row;
    }
    return table[0];
}

// Configuration panel: the defaults and the write button send the same block.
inline constexpr OutcomeLine<StatusReply> kSettingsWriteLines[] = {
    {StatusReply::Done, {kTextSettingsWriteDone, false}},
    {StatusReply::Refused, {kTextSettingsWriteFailed, true}},
    {StatusReply::NoAnswer, {kTextDeviceNoAnswer, true}},
    {StatusReply::BadAnswer, {kTextSettingsWriteFailed, true}},
    {StatusReply::BadHeader, {kTextSettingsWriteFailed, true}},
    {StatusReply::PortLost, {kTextSettingsWriteFailed, true}},
};

// Monitoring area: the CAN reset button.
inline constexpr OutcomeLine<StatusReply> kCanResetLines[] = {
    {StatusReply::Done, {kTextCanResetOk, false}},         {StatusReply::Refused, {kTextCanResetFailed, true}},
    {StatusReply::NoAnswer, {kTextDeviceNoAnswer, true}},  {StatusReply::BadAnswer, {kTextCanResetFailed, true}},
    {StatusReply::BadHeader, {kTextCanResetFailed, true}}, {StatusReply::PortLost, {kTextCanResetFailed, true}},
};

// Monitoring area: the version read button.
inline constexpr OutcomeLine<IdentityOutcome> kVersionReadLines[] = {
    {IdentityOutcome::Application, {kTextVersionReadOk, false}},
    {IdentityOutcome::Boot, {kTextVersionReadOk, false}},
    {IdentityOutcome::NoAnswer, {kTextDeviceNoAnswer, true}},
    {IdentityOutcome::OtherProduct, {kTextNotThisProduct, true}},
};

// Device-status field 1050, after Open, a version read and an update; the
// formats take the version's major and minor number.
inline constexpr OutcomeText<IdentityOutcome> kDeviceStatusFormats[] = {
    {IdentityOutcome::Application, kTextAppFirmwareFormat},
    {IdentityOutcome::Boot, kTextBootFirmwareFormat},
    {IdentityOutcome::NoAnswer, kTextUnknownDevice},
    {IdentityOutcome::OtherProduct, kTextUnknownDevice},
};

// Update area: loading the image before an update; a good load shows nothing.
inline constexpr OutcomeLine<ImageLoadCode> kImageLoadLines[] = {
    {ImageOk, {"", false}},
    {ImageOpenFailed, {kTextImageOpenFailed, true}},
    {ImageEmpty, {kTextImageEmpty, true}},
    {ImageTooLarge, {kTextImageTooLarge, true}},
    {ImageTooSmall, {kTextImageTooSmall, true}},
    {ImageReadShort, {kTextImageReadShort, true}},
    {ImageBadFormat, {kTextImageBadFormat, true}},
    {ImageMisplaced, {kTextImageMisplaced, true}},
    {ImageBadResetHandler, {kTextImageBadResetHandler, true}},
};

// What is wrong in a toolchain's image file, beside its refusal.
inline constexpr OutcomeText<ImageFault> kImageFaultTexts[] = {
    {ImageFault::None, ""},
    {ImageFault::BadCharacter, kTextImageFaultBadCharacter},
    {ImageFault::BadRecordLength, kTextImageFaultBadRecordLength},
    {ImageFault::BadChecksum, kTextImageFaultBadChecksum},
    {ImageFault::UnknownRecordType, kTextImageFaultUnknownRecordType},
    {ImageFault::Truncated, kTextImageFaultTruncated},
    {ImageFault::NotArmElf, kTextImageFaultNotArmElf},
    {ImageFault::BadElfHeader, kTextImageFaultBadElfHeader},
    {ImageFault::NoData, kTextImageFaultNoData},
    {ImageFault::OutsideRegion, kTextImageFaultOutsideRegion},
    {ImageFault::Overlap, kTextImageFaultOverlap},
    {ImageFault::ResetHandlerOutside, kTextImageFaultResetHandler},
};

inline constexpr OutcomeText<ImageFormat> kImageFormatNames[] = {
    {ImageFormat::Raw, kTextImageFormatRaw},
    {ImageFormat::IntelHex, kTextImageFormatIntelHex},
    {ImageFormat::SRecord, kTextImageFormatSRecord},
    {ImageFormat::Elf, kTextImageFormatElf},
};

// The text of field 1050 for an identification outcome.
QString DeviceStatusText(IdentityOutcome outcome, const DeviceIdentity& identity);
