#pragma once
#include "res/dialog_template.h"
#include "res/texts_counter_view.h"

namespace res {

// Control ids of the main window (dialog 102).
namespace idc {
inline constexpr int PortList = 1000;
inline constexpr int Open = 1001;
inline constexpr int Close = 1002;
inline constexpr int Logo = 1003;
inline constexpr int MessageLine = 1004;
inline constexpr int UserBpsSummary[6] = {1005, 1007, 1009, 1011, 1013, 1015};
inline constexpr int UserBpsSet[6] = {1006, 1008, 1010, 1012, 1014, 1016};
inline constexpr int TxMailboxList = 1017;
inline constexpr int TxTimeout = 1018;
inline constexpr int RxBufferCount = 1019;
inline constexpr int UseDiffBps = 1020;
inline constexpr int Can1BpsList = 1021;
inline constexpr int ReadSettings = 1022;
inline constexpr int SetDefaults = 1023;
inline constexpr int WriteSettings = 1024;
inline constexpr int Can0CounterFirst = 1025; // counter k of CAN0 at 1025 + k
inline constexpr int Can1CounterFirst = 1037; // counter k of CAN1 at 1037 + k
inline constexpr int CountersPerChannel = 12;
inline constexpr int ReadVersion = 1049;
inline constexpr int DeviceStatus = 1050;
inline constexpr int FirmwareUpdate = 1051;
inline constexpr int ImagePath = 1052;
inline constexpr int BrowseImage = 1053;
inline constexpr int Monitor = 1054;
inline constexpr int ResetCan = 1055;
inline constexpr int Exit = kIdCancel;
} // namespace idc

const DialogTemplate& MainDialogTemplate();

// The label the main window shows beside counter `index` (0..23, answer order).
const char* CounterLabelText(int index);

// Controls the program adds to the main window, in free space: the button
// that opens the counter view sits between the message line and the two
// status groups, right-aligned with the message line.
inline constexpr ControlTemplate kCounterViewButton{kNoId, ControlKind::PushButton, kTextCounterViewButton, 441, 38, 62, 13};

} // namespace res
