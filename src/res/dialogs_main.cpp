/*
 * Describes the main window as constant tables: one of controls, one of keyboard order, and the
 * DialogTemplate that ties them together by span. Nothing is built or translated here; callers get
 * a reference to static data and may keep it. CounterLabelText reads the same control table to
 * find the caption beside a counter, so the order of the entries carries meaning beyond drawing,
 * and moving a label away from its field changes what that lookup returns.
 */
#include "res/dialogs_main.h"
#include "res/translatable.h"

#include "res/texts_app.h"
#include "res/texts_config.h"

namespace res {
namespace {

using K = ControlKind;
namespace s = style;

// Centres a caption vertically, so a 14-unit label lines up with the 14-unit field on its row.
constexpr uint32_t kLabel = s::CenterV;
// Summary fields are read-only: their values change through the "Set" button at the end of the
// row, not by typing.
constexpr uint32_t kSummary = s::Border | s::ReadOnly | s::DigitsOnly | s::AutoHScroll;
// Equal to kSummary today but used for the 24 counters alone, so a change here leaves the User BPS
// summaries as they are.
constexpr uint32_t kCounter = s::Border | s::ReadOnly | s::DigitsOnly | s::AutoHScroll;
// Has no ReadOnly, unlike the two above, because the user types into these fields.
constexpr uint32_t kNumeric = s::Border | s::AutoHScroll;
constexpr uint32_t kList = s::VScroll;

// Some ids are written as plain numbers and must agree with idc. User BPS row k has its summary at
// 1005 + 2k and its button at 1006 + 2k; counter k is at 1025 + k for CAN0 and 1037 + k for CAN1.
// Counter rows start at y 67 and step by 17, so k = 11 lies at 254, and the CAN1 column is the
// CAN0 one moved right by 212. Keep each label directly before its counter. The ranges shown
// beside the numeric fields are captions only; the table sets no limit. Leave x 441 to 503, y 38
// to 51 free for kCounterViewButton.
constexpr ControlTemplate kControls[] = {
    // Top strip.
    {idc::MessageLine, K::ColorStatic, kTextMessageLinePlaceholder, 206, 19, 297, 17, s::CenterH | s::CenterV},
    {idc::Logo, K::Picture, nullptr, 511, 8, 113, 33, s::Sunken | s::ThinBorder, kBitmapLogo},

    // RS232 port.
    {kNoId, K::GroupBox, QT_TRANSLATE_NOOP("Orvalen", "RS232 시리얼 통신 포트"), 7, 7, 191, 38},
    {idc::PortList, K::DropDownList, nullptr, 17, 23, 62, 296, kList},
    {idc::Open, K::PushButton, QT_TRANSLATE_NOOP("Orvalen", "Open"), 93, 23, 47, 14},
    {idc::Close, K::PushButton, QT_TRANSLATE_NOOP("Orvalen", "Close"), 144, 23, 47, 14},

    // Operating settings.
    {kNoId, K::GroupBox, QT_TRANSLATE_NOOP("Orvalen", "CAN Repeater 동작 설정"), 7, 53, 190, 297},
    {kNoId, K::Label, kTextUserBpsLabels[0], 17, 67, 35, 14, kLabel},
    {1005, K::Edit, nullptr, 59, 67, 97, 14, kSummary},
    {1006, K::PushButton, QT_TRANSLATE_NOOP("Orvalen", "Set"), 161, 67, 30, 14},
    {kNoId, K::Label, kTextUserBpsLabels[1], 17, 84, 35, 14, kLabel},
    {1007, K::Edit, nullptr, 59, 84, 97, 14, kSummary},
    {1008, K::PushButton, QT_TRANSLATE_NOOP("Orvalen", "Set"), 161, 84, 30, 14},
    {kNoId, K::Label, kTextUserBpsLabels[2], 17, 101, 35, 14, kLabel},
    {1009, K::Edit, nullptr, 59, 101, 97, 14, kSummary},
    {1010, K::PushButton, QT_TRANSLATE_NOOP("Orvalen", "Set"), 161, 101, 30, 14},
    {kNoId, K::Label, kTextUserBpsLabels[3], 17, 118, 35, 14, kLabel},
    {1011, K::Edit, nullptr, 59, 118, 97, 14, kSummary},
    {1012, K::PushButton, QT_TRANSLATE_NOOP("Orvalen", "Set"), 161, 118, 30, 14},
    {kNoId, K::Label, kTextUserBpsLabels[4], 17, 135, 35, 14, kLabel},
    {1013, K::Edit, nullptr, 59, 135, 97, 14, kSummary},
    {1014, K::PushButton, QT_TRANSLATE_NOOP("Orvalen", "Set"), 161, 135, 30, 14},
    {kNoId, K::Label, kTextUserBpsLabels[5], 17, 152, 35, 14, kLabel},
    {1015, K::Edit, nullptr, 58, 152, 97, 14, kSummary},
    {1016, K::PushButton, QT_TRANSLATE_NOOP("Orvalen", "Set"), 161, 152, 30, 14},
    {kNoId, K::Label, kTextTxMailboxLabel, 17, 180, 82, 14, kLabel},
    {idc::TxMailboxList, K::DropDownList, nullptr, 105, 180, 56, 52, kList},
    {kNoId, K::Label, kTextTxTimeoutLabel, 17, 197, 82, 14, kLabel},
    {idc::TxTimeout, K::NumericEdit, nullptr, 105, 197, 40, 14, kNumeric},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "(200~1000)"), 149, 197, 43, 14, kLabel},
    {kNoId, K::Label, kTextRxBufferLabel, 17, 214, 82, 14, kLabel},
    {idc::RxBufferCount, K::NumericEdit, nullptr, 105, 214, 40, 14, kNumeric},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "(50 ~ 500)"), 149, 214, 43, 14, kLabel},
    {idc::UseDiffBps, K::CheckBox, kTextUseDiffBpsLabel, 17, 244, 159, 10},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN 0채널 통신 속도"), 17, 262, 59, 12, kLabel},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "DIP 스위치 선택"), 88, 262, 96, 12,
     s::CenterH | s::CenterV | s::Sunken},
    {kNoId, K::Label, kTextCan1BpsLabel, 17, 278, 59, 12, kLabel},
    {idc::Can1BpsList, K::DropDownList, nullptr, 88, 278, 96, 76, kList},
    {idc::ReadSettings, K::PushButton, QT_TRANSLATE_NOOP("Orvalen", "설정값 읽기"), 17, 313, 50, 14},
    {idc::SetDefaults, K::PushButton, QT_TRANSLATE_NOOP("Orvalen", "기본값 설정"), 79, 313, 50, 14},
    {idc::WriteSettings, K::PushButton, QT_TRANSLATE_NOOP("Orvalen", "설정값 쓰기"), 141, 313, 50, 14},

    // CAN0 status.
    {kNoId, K::GroupBox, QT_TRANSLATE_NOOP("Orvalen", "CAN 0채널 통신 상태 정보"), 206, 53, 204, 222},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN0 송신 완료 카운터"), 216, 67, 118, 14, kLabel},
    {1025, K::Edit, nullptr, 339, 67, 62, 14, kCounter},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN0 수신 완료 카운터"), 216, 84, 118, 14, kLabel},
    {1026, K::Edit, nullptr, 339, 84, 62, 14, kCounter},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN0 Bus-Off 발생 카운터"), 216, 101, 118, 14, kLabel},
    {1027, K::Edit, nullptr, 339, 101, 62, 14, kCounter},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN0 송신 Warning 상태 발생 카운터"), 216, 118, 118, 14, kLabel},
    {1028, K::Edit, nullptr, 339, 118, 62, 14, kCounter},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN0 수신 Warning 상태 발생 카운터"), 216, 135, 118, 14, kLabel},
    {1029, K::Edit, nullptr, 339, 135, 62, 14, kCounter},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN0 수신 버퍼 Over-write 발생 카운터"), 216, 152, 118, 14, kLabel},
    {1030, K::Edit, nullptr, 339, 152, 62, 14, kCounter},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN0 에러 인터럽트 발생 카운터"), 216, 169, 118, 14, kLabel},
    {1031, K::Edit, nullptr, 339, 169, 62, 14, kCounter},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN0 Stuff 에러 발생 카운터"), 216, 186, 118, 14, kLabel},
    {1032, K::Edit, nullptr, 339, 186, 62, 14, kCounter},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN0 Form 에러 발생 카운터"), 216, 203, 118, 14, kLabel},
    {1033, K::Edit, nullptr, 339, 203, 62, 14, kCounter},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN0 Ack 에러 발생 카운터"), 216, 220, 118, 14, kLabel},
    {1034, K::Edit, nullptr, 339, 220, 62, 14, kCounter},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN0 Bit 에러 발생 카운터"), 216, 237, 118, 14, kLabel},
    {1035, K::Edit, nullptr, 339, 237, 62, 14, kCounter},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN0 CRC 에러 발생 카운터"), 216, 254, 118, 14, kLabel},
    {1036, K::Edit, nullptr, 339, 254, 62, 14, kCounter},

    // CAN1 status.
    {kNoId, K::GroupBox, QT_TRANSLATE_NOOP("Orvalen", "CAN 1채널 통신 상태 정보"), 418, 53, 204, 222},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN1 송신 완료 카운터"), 428, 67, 118, 14, kLabel},
    {1037, K::Edit, nullptr, 551, 67, 62, 14, kCounter},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN1 수신 완료 카운터"), 428, 84, 118, 14, kLabel},
    {1038, K::Edit, nullptr, 551, 84, 62, 14, kCounter},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN1 Bus-Off 발생 카운터"), 428, 101, 118, 14, kLabel},
    {1039, K::Edit, nullptr, 551, 101, 62, 14, kCounter},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN1 송신 Warning 상태 발생 카운터"), 428, 118, 118, 14, kLabel},
    {1040, K::Edit, nullptr, 551, 118, 62, 14, kCounter},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN1 수신 Warning 상태 발생 카운터"), 428, 135, 118, 14, kLabel},
    {1041, K::Edit, nullptr, 551, 135, 62, 14, kCounter},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN1 수신 버퍼 Over-write 발생 카운터"), 428, 152, 118, 14, kLabel},
    {1042, K::Edit, nullptr, 551, 152, 62, 14, kCounter},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN1 에러 인터럽트 발생 카운터"), 428, 169, 118, 14, kLabel},
    {1043, K::Edit, nullptr, 551, 169, 62, 14, kCounter},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN1 Stuff 에러 발생 카운터"), 428, 186, 118, 14, kLabel},
    {1044, K::Edit, nullptr, 551, 186, 62, 14, kCounter},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN1 Form 에러 발생 카운터"), 428, 203, 118, 14, kLabel},
    {1045, K::Edit, nullptr, 551, 203, 62, 14, kCounter},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN1 Ack 에러 발생 카운터"), 428, 220, 118, 14, kLabel},
    {1046, K::Edit, nullptr, 551, 220, 62, 14, kCounter},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN1 Bit 에러 발생 카운터"), 428, 237, 118, 14, kLabel},
    {1047, K::Edit, nullptr, 551, 237, 62, 14, kCounter},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN1 CRC 에러 발생 카운터"), 428, 254, 118, 14, kLabel},
    {1048, K::Edit, nullptr, 551, 254, 62, 14, kCounter},

    // Firmware.
    {kNoId, K::GroupBox, QT_TRANSLATE_NOOP("Orvalen", "Firmware S/W"), 206, 282, 309, 68},
    {idc::ReadVersion, K::PushButton, QT_TRANSLATE_NOOP("Orvalen", "F/W 버전 읽기"), 216, 296, 84, 14},
    {idc::DeviceStatus, K::Label, "Static", 308, 296, 93, 14, s::CenterH | s::CenterV | s::Sunken},
    {idc::FirmwareUpdate, K::PushButton, QT_TRANSLATE_NOOP("Orvalen", "F/W Update"), 216, 313, 84, 14},
    {idc::ImagePath, K::Edit, nullptr, 216, 330, 271, 14, s::Border | s::ReadOnly | s::AutoHScroll},
    {idc::BrowseImage, K::PushButton, QT_TRANSLATE_NOOP("Orvalen", "..."), 491, 330, 20, 14},

    // Right-hand column.
    {idc::Monitor, K::PushButton, kTextMonitorStart, 535, 285, 78, 14},
    {idc::ResetCan, K::PushButton, QT_TRANSLATE_NOOP("Orvalen", "CAN 통신 리셋"), 535, 308, 78, 14},
    {idc::Exit, K::PushButton, QT_TRANSLATE_NOOP("Orvalen", "종료"), 535, 330, 78, 14},
};

// Controls the user operates come first, from the port list to Exit (2, which is kIdCancel); the
// read-only fields follow: counters, User BPS summaries, then the image path. Logo (1003),
// MessageLine (1004) and DeviceStatus (1050) are left out, as they only display. A new control
// that takes the focus needs its id here too, because the order of kControls no longer counts once
// this list is not empty.
constexpr int kTabOrder[] = {
    1000, 1001, 1002, 1006, 1008, 1010, 1012, 1014, 1016, 1017, 1018, 1019, 1020, 1021, 1022, 1023,
    1024, 1049, 1051, 1053, 1054, 1055, 2,    1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033,
    1034, 1035, 1036, 1037, 1038, 1039, 1040, 1041, 1042, 1043, 1044, 1045, 1046, 1047, 1048, 1005,
    1007, 1009, 1011, 1013, 1015, 1052,
};

// In dialog units the widest row, the logo, ends at 511 + 113 = 624 of 631, and the lowest frames
// end at 350 of 361. A control placed beyond these sizes falls outside the window, which the user
// cannot enlarge.
constexpr DialogTemplate kDialog{
    kDialogMain,   "Orvalen", "MS Shell Dlg", 9, 631, 361,
    frame::TitleBar | frame::SystemMenu | frame::TaskBar | frame::FixedSize,
    kControls,     kTabOrder,
};

} // namespace

// The reference stays valid for the whole run, and so do the spans inside it, since both arrays
// are static.
const DialogTemplate& MainDialogTemplate()
{
    return kDialog;
}

// The template holds each counter's label just before its field.
const char* CounterLabelText(int index)
{
    // One addition serves both channels because their ids adjoin: 1025 + 12 is 1037, the first
    // CAN1 counter. Index 0 gives 1025 and index 23 gives 1048. The index is not checked, so
    // callers must keep it within 0 to 23.
    const int id = idc::Can0CounterFirst + index;
    // Stays null until one entry has been passed, which covers a match on the very first control.
    const ControlTemplate* previous = nullptr;
    for (const ControlTemplate& c : kControls) {
        // Only a Label counts as a caption. Index 24 would give 1049, the version button, whose
        // predecessor is a group box, so the result is an empty string. The text returned is the
        // untranslated source literal; the caller must not free it.
        if (c.id == id)
            return previous && previous->kind == K::Label ? previous->text : "";
        previous = &c;
    }
    // No control has the id; an empty string spares the caller a null check.
    return "";
}

} // namespace res
