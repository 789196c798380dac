#pragma once

#include "texts_common.h"

// Texts of the configuration panel (UTF-8).

// CAN1 bit-rate list; the position is the CAN1 index on the wire and in the
// profile. Entries 11, 13 and 15 begin with a lower-case u on the device tool.
inline constexpr const char* kTextCan1BpsList[16] = {
    "20K BPS",   "25K BPS",   "40K BPS",   "50K BPS",   "100K BPS",  "125K BPS",  "200K BPS",  "250K BPS",
    "500K BPS",  "1M BPS",    "User BPS1", "user BPS2", "User BPS3", "user BPS4", "User BPS5", "user BPS6",
};

// User BPS dialog (131).
inline constexpr const char* kTextBpsDlgInvalidSetting =
    "현재 CAN BPS 설정 정보는 지원 범위를 벗어난 잘못된 설정 정보입니다";

// Configuration panel: mailbox list 1017, position 0 one mailbox, 1 three.
inline constexpr const char* kTextTxMailboxList[2] = {"Min Used", "Max Used"};

// Configuration panel: message line.
inline constexpr const char* kTextSettingsReadFailed = "CAN Repeater 동작 설정 정보를 읽는데 실패했습니다";
inline constexpr const char* kTextSettingsReadDone = "CAN Repeater 동작 설정 정보를 정상적으로 읽었습니다";
// Both the defaults and the write button report with these two.
inline constexpr const char* kTextSettingsWriteDone = "CAN Repeater 기본값 설정 명령을 정상적으로 수행하였습니다";
inline constexpr const char* kTextSettingsWriteFailed = "CAN Repeater 기본값 설정 명령을 수행하는데 실패했습니다";

// Error box when CAN1 is set to run on an empty User BPS entry; %d is the
// entry number 1..6.
inline constexpr const char* kTextCan1UserBpsMissingFormat =
    "CAN 1채널에 사용할 User BPS%d 설정 정보가 정상 입력되지 않았습니다";
