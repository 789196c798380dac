#pragma once
#include "dialog_template.h"

namespace res {

const DialogTemplate& AboutDialogTemplate();

} // namespace res
