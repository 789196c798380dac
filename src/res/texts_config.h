#pragma once

#include "res/texts_common.h"
#include "res/translatable.h"

// Texts of the configuration panel (UTF-8).

// CAN1 bit-rate list; the position is the CAN1 index on the wire and in the
// profile. Entries 11, 13 and 15 begin with a lower-case u on the device tool.
inline constexpr const char* kTextCan1BpsList[16] = {
    QT_TRANSLATE_NOOP("Orvalen", "20K BPS"),   QT_TRANSLATE_NOOP("Orvalen", "25K BPS"),
    QT_TRANSLATE_NOOP("Orvalen", "40K BPS"),   QT_TRANSLATE_NOOP("Orvalen", "50K BPS"),
    QT_TRANSLATE_NOOP("Orvalen", "100K BPS"),  QT_TRANSLATE_NOOP("Orvalen", "125K BPS"),
    QT_TRANSLATE_NOOP("Orvalen", "200K BPS"),  QT_TRANSLATE_NOOP("Orvalen", "250K BPS"),
    QT_TRANSLATE_NOOP("Orvalen", "500K BPS"),  QT_TRANSLATE_NOOP("Orvalen", "1M BPS"),
    QT_TRANSLATE_NOOP("Orvalen", "User BPS1"), QT_TRANSLATE_NOOP("Orvalen", "user BPS2"),
    QT_TRANSLATE_NOOP("Orvalen", "User BPS3"), QT_TRANSLATE_NOOP("Orvalen", "user BPS4"),
    QT_TRANSLATE_NOOP("Orvalen", "User BPS5"), QT_TRANSLATE_NOOP("Orvalen", "user BPS6"),
};

// The panel's labels (dialog 102), also naming its settings elsewhere.
inline constexpr const char* kTextUserBpsLabels[6] = {
    QT_TRANSLATE_NOOP("Orvalen", "User BPS 1"), QT_TRANSLATE_NOOP("Orvalen", "User BPS 2"),
    QT_TRANSLATE_NOOP("Orvalen", "User BPS 3"), QT_TRANSLATE_NOOP("Orvalen", "User BPS 4"),
    QT_TRANSLATE_NOOP("Orvalen", "User BPS 5"), QT_TRANSLATE_NOOP("Orvalen", "User BPS 6"),
};
inline constexpr const char* kTextTxMailboxLabel = QT_TRANSLATE_NOOP("Orvalen", "CAN 송신 Mailbox 사용 개수:");
inline constexpr const char* kTextTxTimeoutLabel = QT_TRANSLATE_NOOP("Orvalen", "CAN 송신 Timeout(msec):");
inline constexpr const char* kTextRxBufferLabel = QT_TRANSLATE_NOOP("Orvalen", "CAN 수신 저장 버퍼 개수:");
inline constexpr const char* kTextUseDiffBpsLabel =
    QT_TRANSLATE_NOOP("Orvalen", "CAN 0/1 통신 채널 측 CAN 통신 속도를 다르게 사용");
inline constexpr const char* kTextCan1BpsLabel = QT_TRANSLATE_NOOP("Orvalen", "CAN 1채널 통신 속도");

// User BPS dialog (131).
inline constexpr const char* kTextBpsDlgInvalidSetting =
    QT_TRANSLATE_NOOP("Orvalen", "현재 CAN BPS 설정 정보는 지원 범위를 벗어난 잘못된 설정 정보입니다");

// Configuration panel: mailbox list 1017, position 0 one mailbox, 1 three.
inline constexpr const char* kTextTxMailboxList[2] = {QT_TRANSLATE_NOOP("Orvalen", "Min Used"),
                                                      QT_TRANSLATE_NOOP("Orvalen", "Max Used")};

// Configuration panel: message line.
inline constexpr const char* kTextSettingsReadFailed =
    QT_TRANSLATE_NOOP("Orvalen", "CAN Repeater 동작 설정 정보를 읽는데 실패했습니다");
inline constexpr const char* kTextSettingsReadDone =
    QT_TRANSLATE_NOOP("Orvalen", "CAN Repeater 동작 설정 정보를 정상적으로 읽었습니다");
// Both the defaults and the write button report with these two.
inline constexpr const char* kTextSettingsWriteDone =
    QT_TRANSLATE_NOOP("Orvalen", "CAN Repeater 기본값 설정 명령을 정상적으로 수행하였습니다");
inline constexpr const char* kTextSettingsWriteFailed =
    QT_TRANSLATE_NOOP("Orvalen", "CAN Repeater 기본값 설정 명령을 수행하는데 실패했습니다");

// Error box when CAN1 is set to run on an empty User BPS entry; %d is the
// entry number 1..6.
inline constexpr const char* kTextCan1UserBpsMissingFormat =
    QT_TRANSLATE_NOOP("Orvalen", "CAN 1채널에 사용할 User BPS%d 설정 정보가 정상 입력되지 않았습니다");
