/*
 * Describes the progress dialog as constant data: a line of text above a bar.
 */
#include "res/dialogs_progress.h"
#include "res/translatable.h"

namespace res {
namespace {

using K = ControlKind;
namespace s = style;

constexpr ControlTemplate kControls[] = {
    {idc::ProgressText, K::ColorStatic, "Static", 7, 7, 341, 20, s::CenterH | s::CenterV},
    {idc::ProgressBar, K::ProgressBar, nullptr, 7, 31, 341, 20, s::Border},
};

// It has no buttons, and without SystemMenu no close box either, so the program itself has to end
// it.
constexpr DialogTemplate kDialog{
    kDialogProgress,
    QT_TRANSLATE_NOOP("Orvalen", "진행 상태"),
    "MS Shell Dlg",
    8,
    355,
    60,
    frame::TitleBar | frame::FixedSize,
    kControls,
    {},
};

} // namespace

const DialogTemplate& ProgressDialogTemplate()
{
    return kDialog;
}

} // namespace res
