/*
 * Describes the dialog for entering CAN bit timing as constant data: three lists to choose from,
 * two read-only result fields and the formulas as captions. No arithmetic happens here.
 */
#include "res/dialogs_user_bps.h"
#include "res/translatable.h"

namespace res {
namespace {

using K = ControlKind;
namespace s = style;

constexpr uint32_t kList = s::VScroll;
// Read-only, because rate and sampling point follow from the three lists.
constexpr uint32_t kResult = s::Border | s::ReadOnly | s::AutoHScroll;

// The lists come first so that the keyboard starts there, although the results are drawn higher
// up. A list height of 223 includes the opened part. By the captions' formulas, BRP 3, TS1 12 and
// TS2 3 give 36000000 / 4 / 18 = 500000 BPS and a sampling point of 14 / 18, about 77.8%.
constexpr ControlTemplate kControls[] = {
    {idc::BpsBrpList, K::DropDownList, nullptr, 118, 146, 76, 223, kList},
    {idc::BpsTs1List, K::DropDownList, nullptr, 118, 162, 76, 223, kList},
    {idc::BpsTs2List, K::DropDownList, nullptr, 118, 178, 76, 223, kList},
    {kIdOk, K::DefaultButton, QT_TRANSLATE_NOOP("Orvalen", "확인"), 118, 208, 76, 18},
    {kIdCancel, K::PushButton, QT_TRANSLATE_NOOP("Orvalen", "취소"), 241, 208, 76, 18},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "BRP(= Baudrate Prescaler)"), 19, 146, 87, 12, s::CenterV},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "TS1(= Time Segment1)"), 19, 162, 74, 12},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "TS2(= Time Segment2)"), 19, 178, 74, 12},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "계산된 CAN BPS"), 19, 104, 53, 14},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "계산된 CAN Sampling Point"), 19, 120, 87, 14},
    {idc::BpsRate, K::Edit, nullptr, 118, 104, 89, 14, kResult},
    {idc::BpsSamplingPoint, K::Edit, nullptr, 118, 120, 89, 14, kResult},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "( 10K ~ 1M BPS 범위 설정 지원 )"), 213, 104, 105, 14},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "( 50% ~ 100% 범위 설정 지원 )"), 213, 120, 104, 14},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN BPS 계산식 = ((36000000 / (BRP + 1)) / (TS1 + TS2 + 3)"), 17,
     16, 225, 12},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "CAN Sampling Point 계산식 = ((TS1 + 2) / (TS1 + TS2 + 3)) * 100"),
     17, 30, 225, 12},
    {kNoId, K::GroupBox, nullptr, 7, 7, 322, 82},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "[ 주의 사항 ]"), 17, 48, 42, 8},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "1) TS1 > TS2"), 17, 58, 225, 12},
    {kNoId, K::Label, QT_TRANSLATE_NOOP("Orvalen", "2) CAN Sampling Point는 70% ~ 80% 범위로 사용 바랍니다"), 17, 72,
     225, 12},
    {kNoId, K::GroupBox, nullptr, 7, 90, 322, 51},
};

// Without SystemMenu there is no close box, leaving the OK and Cancel buttons as the ways out that
// the template offers.
constexpr DialogTemplate kDialog{
    kDialogUserBps,
    QT_TRANSLATE_NOOP("Orvalen", "User CAN BPS 설정"),
    "MS Shell Dlg",
    8,
    336,
    233,
    frame::TitleBar | frame::FixedSize,
    kControls,
    {},
};

} // namespace

const DialogTemplate& UserBpsDialogTemplate()
{
    return kDialog;
}

} // namespace res
