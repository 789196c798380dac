#include <string>

#include <gtest/gtest.h>

#include "can_reset.h"
#include "protocol.h"
#include "texts_app.h"
#include "texts_monitor.h"
#include "version_read.h"

namespace {

struct VersionReadCase {
    const char* name;
    CommandResult result;
    DeviceIdentity identity;
    const char* fieldText;
    const char* message;
    bool error;
};

TEST(VersionRead, FirstMatchingRowDecidesFieldAndMessage)
{
    const VersionReadCase cases[] = {
        {"application", CommandResult::Ok, {2, 5, 0xC1, 0xA1}, "App S/W 실행 중,  V2.5", kTextVersionReadOk, false},
        {"boot 1.3", CommandResult::Ok, {1, 3, 0xC1, 0xB1}, "Boot S/W 실행 중,  V1.3", kTextVersionReadOk, false},
        {"application 10.255", CommandResult::Ok, {10, 255, 0xC1, 0xA1}, "App S/W 실행 중,  V10.255", kTextVersionReadOk,
         false},
        {"firmware byte 0", CommandResult::Ok, {2, 5, 0xC1, 0x00}, "Unknown Device", kTextNotThisProduct, true},
        {"other product", CommandResult::Ok, {2, 5, 0xC2, 0xA1}, "Unknown Device", kTextNotThisProduct, true},
        {"no answer", CommandResult::NoAnswer, {}, "Unknown Device", kTextDeviceNoAnswer, true},
        {"bad answer", CommandResult::BadAnswer, {}, "Unknown Device", kTextNotThisProduct, true},
        {"bad header", CommandResult::BadHeader, {}, "Unknown Device", kTextNotThisProduct, true},
    };
    for (const auto& c : cases) {
        const VersionReadReport report = JudgeVersionRead(c.result, c.identity);
        EXPECT_EQ(report.fieldText, c.fieldText) << c.name;
        EXPECT_STREQ(report.line.message, c.message) << c.name;
        EXPECT_EQ(report.line.error, c.error) << c.name;
    }
}

TEST(VersionRead, MessageTextsAreTheProgramsOwn)
{
    EXPECT_STREQ(kTextVersionReadOk, "Orvalen 제품 Firmware S/W 버전을 정상적으로 읽었습니다");
    EXPECT_STREQ(kTextNotThisProduct, "연결된 단말기는 Orvalen 제품이 아닙니다");
    EXPECT_STREQ(kTextDeviceNoAnswer, "연결된 단말기로부터 응답이 없습니다");
}

struct CanResetCase {
    const char* name;
    CommandResult result;
    uint8_t status;
    const char* message;
    bool error;
};

TEST(CanReset, OnlyStatusZeroInASoundAnswerCountsAsDone)
{
    const CanResetCase cases[] = {
        {"done", CommandResult::Ok, 0, "CAN 통신 리셋 명령을 정상적으로 수행하였습니다", false},
        {"status 1", CommandResult::Ok, 1, "CAN 통신 리셋 명령을 수행하는데 실패했습니다", true},
        {"status 5", CommandResult::Ok, 5, "CAN 통신 리셋 명령을 수행하는데 실패했습니다", true},
        {"no answer", CommandResult::NoAnswer, 0, "연결된 단말기로부터 응답이 없습니다", true},
        {"bad answer", CommandResult::BadAnswer, 0, "CAN 통신 리셋 명령을 수행하는데 실패했습니다", true},
        {"bad header", CommandResult::BadHeader, 0, "CAN 통신 리셋 명령을 수행하는데 실패했습니다", true},
    };
    for (const auto& c : cases) {
        const CommandReport report = JudgeCanReset(c.result, c.status);
        EXPECT_STREQ(report.message, c.message) << c.name;
        EXPECT_EQ(report.error, c.error) << c.name;
    }
}

} // namespace
