#pragma once
#include "res/dialog_template.h"

namespace res {

// Control ids of the User BPS dialog (dialog 131).
namespace idc {
inline constexpr int BpsRate = 1058;
inline constexpr int BpsSamplingPoint = 1059;
inline constexpr int BpsBrpList = 1060;
inline constexpr int BpsTs1List = 1061;
inline constexpr int BpsTs2List = 1062;
} // namespace idc

const DialogTemplate& UserBpsDialogTemplate();

} // namespace res
