// Every control name the program and its tests use, pinned to the id its
// dialog template gives it. The other tests name controls only through
// res::idc, so a renumbered control fails here, once, and nowhere else.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "res/dialogs_about.h"
#include "res/dialogs_main.h"
#include "res/dialogs_progress.h"
#include "res/dialogs_user_bps.h"

namespace {

namespace idc = res::idc;
using K = res::ControlKind;

// Holds the control constants against numbers written out by hand and against the dialog
// templates. Each table row becomes one test, which compares the constant with the number, then
// looks that number up in the row's template and checks the control's kind and that the id occurs
// once. A separate test walks the counter fields one by one, since the table lists only the first
// and last of each channel.
struct NamedControl {
    const char* name;
    int constant; // what the code says
    int id;       // the number the dialog template has
    K kind;
    // Ids are unique only within one dialog: 2 is Exit in the main dialog and Cancel in the User
    // BPS dialog. Each row therefore names its template. Storing the function and not its result
    // means the template is fetched when the test runs, not while the table is being initialized.
    const res::DialogTemplate& (*dialog)();
};

// Makes a failure report show the row's name in place of the raw bytes of the struct.
void PrintTo(const NamedControl& c, std::ostream* os)
{
    *os << c.name;
}

// With auto these become plain function pointers, the type of the dialog member, and serve as
// short names in the last column.
const auto Main = res::MainDialogTemplate;
const auto Progress = res::ProgressDialogTemplate;
const auto UserBps = res::UserBpsDialogTemplate;
const auto About = res::AboutDialogTemplate;

// The third column has to stay a literal. Taken from idc, it would change along with the constant
// and the comparison could never fail. The counter rows compute the last id: 1025 + 12 - 1 = 1036
// and 1037 + 12 - 1 = 1048, which also pins the number of counters per channel to 12.
const NamedControl kNamedControls[] = {
    {"PortList", idc::PortList, 1000, K::DropDownList, Main},
    {"Open", idc::Open, 1001, K::PushButton, Main},
    {"Close", idc::Close, 1002, K::PushButton, Main},
    {"Logo", idc::Logo, 1003, K::Picture, Main},
    {"MessageLine", idc::MessageLine, 1004, K::ColorStatic, Main},
    {"UserBpsSummary1", idc::UserBpsSummary[0], 1005, K::Edit, Main},
    {"UserBpsSet1", idc::UserBpsSet[0], 1006, K::PushButton, Main},
    {"UserBpsSummary2", idc::UserBpsSummary[1], 1007, K::Edit, Main},
    {"UserBpsSet2", idc::UserBpsSet[1], 1008, K::PushButton, Main},
    {"UserBpsSummary3", idc::UserBpsSummary[2], 1009, K::Edit, Main},
    {"UserBpsSet3", idc::UserBpsSet[2], 1010, K::PushButton, Main},
    {"UserBpsSummary4", idc::UserBpsSummary[3], 1011, K::Edit, Main},
    {"UserBpsSet4", idc::UserBpsSet[3], 1012, K::PushButton, Main},
    {"UserBpsSummary5", idc::UserBpsSummary[4], 1013, K::Edit, Main},
    {"UserBpsSet5", idc::UserBpsSet[4], 1014, K::PushButton, Main},
    {"UserBpsSummary6", idc::UserBpsSummary[5], 1015, K::Edit, Main},
    {"UserBpsSet6", idc::UserBpsSet[5], 1016, K::PushButton, Main},
    {"TxMailboxList", idc::TxMailboxList, 1017, K::DropDownList, Main},
    {"TxTimeout", idc::TxTimeout, 1018, K::NumericEdit, Main},
    {"RxBufferCount", idc::RxBufferCount, 1019, K::NumericEdit, Main},
    {"UseDiffBps", idc::UseDiffBps, 1020, K::CheckBox, Main},
    {"Can1BpsList", idc::Can1BpsList, 1021, K::DropDownList, Main},
    {"ReadSettings", idc::ReadSettings, 1022, K::PushButton, Main},
    {"SetDefaults", idc::SetDefaults, 1023, K::PushButton, Main},
    {"WriteSettings", idc::WriteSettings, 1024, K::PushButton, Main},
    {"Can0CounterFirst", idc::Can0CounterFirst, 1025, K::Edit, Main},
    {"Can0CounterLast", idc::Can0CounterFirst + idc::CountersPerChannel - 1, 1036, K::Edit, Main},
    {"Can1CounterFirst", idc::Can1CounterFirst, 1037, K::Edit, Main},
    {"Can1CounterLast", idc::Can1CounterFirst + idc::CountersPerChannel - 1, 1048, K::Edit, Main},
    {"ReadVersion", idc::ReadVersion, 1049, K::PushButton, Main},
    {"DeviceStatus", idc::DeviceStatus, 1050, K::Label, Main},
    {"FirmwareUpdate", idc::FirmwareUpdate, 1051, K::PushButton, Main},
    {"ImagePath", idc::ImagePath, 1052, K::Edit, Main},
    {"BrowseImage", idc::BrowseImage, 1053, K::PushButton, Main},
    {"Monitor", idc::Monitor, 1054, K::PushButton, Main},
    {"ResetCan", idc::ResetCan, 1055, K::PushButton, Main},
    {"Exit", idc::Exit, 2, K::PushButton, Main},
    {"ProgressText", idc::ProgressText, 1056, K::ColorStatic, Progress},
    {"ProgressBar", idc::ProgressBar, 1057, K::ProgressBar, Progress},
    {"BpsRate", idc::BpsRate, 1058, K::Edit, UserBps},
    {"BpsSamplingPoint", idc::BpsSamplingPoint, 1059, K::Edit, UserBps},
    {"BpsBrpList", idc::BpsBrpList, 1060, K::DropDownList, UserBps},
    {"BpsTs1List", idc::BpsTs1List, 1061, K::DropDownList, UserBps},
    {"BpsTs2List", idc::BpsTs2List, 1062, K::DropDownList, UserBps},
    {"BpsOk", res::kIdOk, 1, K::DefaultButton, UserBps},
    {"BpsCancel", res::kIdCancel, 2, K::PushButton, UserBps},
    {"AboutOk", res::kIdOk, 1, K::DefaultButton, About},
};

// Needs no set-up and no QApplication, because the tests read template data and create no widgets.
class ControlName : public ::testing::TestWithParam<NamedControl> {};

TEST_P(ControlName, StandsForTheIdOfItsControlInTheTemplate)
{
    const NamedControl& c = GetParam();
    // Not fatal, so a constant that has drifted is reported and the template is still checked for
    // the expected number.
    EXPECT_EQ(c.constant, c.id);
    // A local object, so that begin() and end() below belong to the same sequence and the iterator
    // found stays valid to the end of the test.
    const auto controls = c.dialog().controls;
    const auto hasId = [&](const res::ControlTemplate& t) { return t.id == c.id; };
    const auto found = std::find_if(controls.begin(), controls.end(), hasId);
    // Has to be fatal: the next check dereferences found, which must not be done with the end
    // iterator.
    ASSERT_NE(found, controls.end()) << "no control " << c.id;
    EXPECT_EQ(found->kind, c.kind);
    // find_if() stops at the first match, so a second control with the same id would go unnoticed
    // without this count.
    EXPECT_EQ(std::count_if(controls.begin(), controls.end(), hasId), 1) << "one control per id";
}

// The row names become test names and must differ from each other. That is why the two OK buttons,
// which share one constant, are called BpsOk and AboutOk.
INSTANTIATE_TEST_SUITE_P(Dialogs, ControlName, ::testing::ValuesIn(kNamedControls),
                         [](const auto& info) { return std::string(info.param.name); });

// The counters lie in one run per channel, counter k at first + k.
TEST(ControlNames, CountersFollowOnFromTheFirstOfTheirChannel)
{
    const auto controls = res::MainDialogTemplate().controls;
    // Runs over both channels, 24 fields in all. A gap in the numbering or a field of another kind
    // inside a run fails here even when both ends are right.
    for (int first : {idc::Can0CounterFirst, idc::Can1CounterFirst})
        for (int k = 0; k < idc::CountersPerChannel; ++k) {
            // For the second channel, k = 11 gives 1037 + 11 = 1048, the last id of its run.
            const int id = first + k;
            EXPECT_TRUE(std::any_of(controls.begin(), controls.end(),
                                    [&](const res::ControlTemplate& t) { return t.id == id && t.kind == K::Edit; }))
                << "counter " << id;
        }
}

} // namespace
