/*
 * Compares the message lines and device status texts that the program's tables give for command
 * outcomes with texts spelled out here, so that a changed wording or error flag fails a test. The
 * message line tests build an array of LineCase and hand it, with the program's table, to
 * ExpectLines, which finds the row by outcome and compares text and flag. The status field test
 * calls DeviceStatusText instead, because its text also depends on the version numbers. No window
 * or device takes part.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "app/outcome_texts.h"

namespace {

template <typename Outcome>
struct LineCase {
    Outcome outcome;
    const char* text;
    bool error;
};

// Every row of `table` is met once by `cases`, and each outcome shows exactly
// the text and colour of its case.
template <typename Outcome, size_t N, size_t M>
void ExpectLines(const OutcomeLine<Outcome> (&table)[N], const LineCase<Outcome> (&cases)[M])
{
    // Both lengths are deduced from the array arguments, so a row added to a table stops the build
    // until its case is added here.
    static_assert(N == M, "one case per table row");
    for (const auto& c : cases) {
        const LineMessage line = RowOf(table, c.outcome).line;
        // STREQ compares the characters, not the pointers; the cast gives a failure the outcome's
        // number to print.
        EXPECT_STREQ(line.text, c.text) << static_cast<int>(c.outcome);
        EXPECT_EQ(line.error, c.error) << static_cast<int>(c.outcome);
    }
}

constexpr const char* kNoAnswer = "연결된 단말기로부터 응답이 없습니다";

// Both commands answered with one status byte: silence has the common text,
// every other failure the command's own.
TEST(OutcomeTexts, StatusByteCommands)
{
    struct Command {
        const char* name;
        // A reference to the array keeps the row count in the type, which ExpectLines needs to
        // deduce N; a pointer would lose it.
        const OutcomeLine<StatusReply> (&table)[6];
        const char* done;
        const char* failed;
    };
    const Command commands[] = {
        {"settings write", kSettingsWriteLines, "CAN Repeater 기본값 설정 명령을 정상적으로 수행하였습니다",
         "CAN Repeater 기본값 설정 명령을 수행하는데 실패했습니다"},
        {"CAN reset", kCanResetLines, "CAN 통신 리셋 명령을 정상적으로 수행하였습니다",
         "CAN 통신 리셋 명령을 수행하는데 실패했습니다"},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        // Built anew for each command because the texts come from it: only NoAnswer takes the
        // shared text, and only Done is not an error.
        const LineCase<StatusReply> cases[] = {
            {StatusReply::Done, command.done, false},
            {StatusReply::Refused, command.failed, true},
            {StatusReply::NoAnswer, kNoAnswer, true},
            {StatusReply::BadAnswer, command.failed, true},
            {StatusReply::BadHeader, command.failed, true},
            // Replaced at once by the lost port's own line; never a success.
            {StatusReply::PortLost, command.failed, true},
        };
        ExpectLines(command.table, cases);
    }
}

TEST(OutcomeTexts, VersionRead)
{
    constexpr const char* kRead = "Orvalen 제품 Firmware S/W 버전을 정상적으로 읽었습니다";
    const LineCase<IdentityOutcome> cases[] = {
        {IdentityOutcome::Application, kRead, false},
        {IdentityOutcome::Boot, kRead, false},
        {IdentityOutcome::NoAnswer, kNoAnswer, true},
        {IdentityOutcome::OtherProduct, "연결된 단말기는 Orvalen 제품이 아닙니다", true},
    };
    ExpectLines(kVersionReadLines, cases);
}

TEST(OutcomeTexts, ImageLoad)
{
    const LineCase<ImageLoadCode> cases[] = {
        {ImageOk, "", false},
        {ImageOpenFailed, "[ERROR]: 지정한 Firmware S/W File을 읽는데 실패했습니다", true},
        {ImageEmpty, "[ERROR]: 지정한 Firmware S/W File에 유효한 데이터가 없습니다", true},
        {ImageTooLarge, "[ERROR]: 지정한 Firmware S/W File 용량이 App S/W 최대 크기을 초과 합니다", true},
        {ImageTooSmall, "[ERROR]: 지정한 Firmware S/W File 용량이 App S/W 최소 크기 미만 입니다", true},
        {ImageReadShort, "[ERROR]: 지정한 Firmware S/W File에서 이미지 데이터를 복사하는데 실패했습니다", true},
        {ImageBadFormat, "[ERROR]: 지정한 Firmware S/W File은 지원하는 파일 포맷이 아닙니다", true},
        {ImageMisplaced, "[ERROR]: 지정한 Firmware S/W File에 App S/W 영역 밖의 데이터가 있습니다", true},
        {ImageBadResetHandler, "[ERROR]: 지정한 Firmware S/W File의 Reset Handler가 이미지 안을 가리키지 않습니다",
         true},
    };
    ExpectLines(kImageLoadLines, cases);
}

struct DeviceStatusCase {
    const char* name;
    IdentityOutcome outcome;
    DeviceIdentity identity;
    const char* text;
};

TEST(OutcomeTexts, DeviceStatusField)
{
    static_assert(std::size(kDeviceStatusFormats) == 4, "one row per identification outcome");
    // The first two identity numbers become the version, in decimal without padding: {10, 255}
    // gives V10.255. For OtherProduct the numbers 2 and 5 are filled in as well, to show that they
    // stay out of the text.
    const DeviceStatusCase cases[] = {
        {"application", IdentityOutcome::Application, {2, 5, 0xC1, 0xA1}, "App S/W 실행 중,  V2.5"},
        {"boot", IdentityOutcome::Boot, {1, 3, 0xC1, 0xB1}, "Boot S/W 실행 중,  V1.3"},
        {"wide version", IdentityOutcome::Application, {10, 255, 0xC1, 0xA1}, "App S/W 실행 중,  V10.255"},
        {"no answer", IdentityOutcome::NoAnswer, {}, "Unknown Device"},
        {"other product", IdentityOutcome::OtherProduct, {2, 5, 0xC2, 0xA1}, "Unknown Device"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceStatusText(c.outcome, c.identity).toStdString(), std::string(c.text)) << c.name;
}

} // namespace
