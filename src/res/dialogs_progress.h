#pragma once
#include "res/dialog_template.h"

namespace res {

// Control ids of the progress dialog (dialog 130).
namespace idc {
inline constexpr int ProgressText = 1056;
inline constexpr int ProgressBar = 1057;
} // namespace idc

const DialogTemplate& ProgressDialogTemplate();

} // namespace res
