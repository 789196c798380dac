/*
 * Gives access to the constant layout of the About dialog.
 */
#pragma once
#include "res/dialog_template.h"

namespace res {

const DialogTemplate& AboutDialogTemplate();

} // namespace res
