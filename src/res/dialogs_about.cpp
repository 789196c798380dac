/*
 * Holds the About dialog as constant data and hands out a reference to it, valid for the whole
 * run.
 */
#include "res/dialogs_about.h"
#include "res/translatable.h"

#include "res/texts_app.h"

namespace res {
namespace {

using K = ControlKind;

constexpr ControlTemplate kControls[] = {
    {kNoId, K::Picture, nullptr, 14, 14, 21, 20, 0, kIconApp},
    {kNoId, K::Label, kTextAboutVersion, 42, 14, 114, 8, style::NoPrefix},
    {kNoId, K::Label, kTextAboutNotice, 42, 26, 114, 8},
    {kIdOk, K::DefaultButton, QT_TRANSLATE_NOOP("Orvalen", "확인"), 113, 41, 50, 14},
};

// The empty last member is tabOrder, so the keyboard follows kControls, where the OK button is the
// only button.
constexpr DialogTemplate kDialog{
    kDialogAbout, kTextAboutTitle, "MS Shell Dlg", 9, 170, 62, frame::TitleBar | frame::SystemMenu | frame::FixedSize,
    kControls,    {},
};

} // namespace

const DialogTemplate& AboutDialogTemplate()
{
    return kDialog;
}

} // namespace res
