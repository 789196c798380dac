/*
 * Holds the widgets against what defines them: dialogs against their resource tables, numeric
 * fields against typed keys, and cached drawing against the style's own. The dialog tests build a
 * real QDialog from a table and then walk that table again to look up each control that has an id.
 * Expected pixel positions come from the same font the builder uses, so they do not depend on the
 * fonts of the machine. Every test asks for the application first, because Qt cannot create
 * widgets without one.
 */
#include <QCheckBox>
#include <QImage>
#include <algorithm>
#include <functional>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "res/dialogs_about.h"
#include "res/dialogs_main.h"
#include "res/dialogs_progress.h"
#include "res/dialogs_user_bps.h"
#include "support/gui_test_support.h"
#include "widgets/color_static.h"
#include "widgets/dialog_builder.h"
#include "widgets/group_frame.h"
#include "widgets/numeric_edit.h"
#include "widgets/panel_cache_style.h"

namespace {

// One typing run: the keys sent, the text they leave in the field and the number read back from
// it.
struct NumericCase {
    const char* name;
    int maxDigits;
    double limit; // 0: no limit
    const char* typed;
    const char* shown;
    double value;
};

void PrintTo(const NumericCase& c, std::ostream* os)
{
    *os << c.name;
}

// The limit acts while typing: 1, 15 and 150 pass a limit of 1000, and the last key of 1500 turns
// the text into 1000. Refused characters just drop out, so "-1.5,2" leaves 152, and keys beyond
// the maximum length are ignored.
const NumericCase kNumericCases[] = {
    {"LimitAppliedAsTyped", 4, 1000, "1500", "1000", 1000},
    {"SmallerLimit", 3, 500, "600", "500", 500},
    {"WithinLimit", 4, 1000, "999", "999", 999},
    {"SignAndSeparatorRefused", 4, 0, "-1.5,2", "152", 152},
    {"LettersRefused", 4, 0, "a1b2", "12", 12},
    {"MaximumLength", 4, 0, "123456", "1234", 1234},
    {"EmptyIsZero", 4, 1000, "", "", 0},
};

class NumericEdit : public ::testing::TestWithParam<NumericCase> {
protected:
    void SetUp() override { guitest::Application(); }
};

TEST_P(NumericEdit, TakesDigitsOnlyAndHoldsTheLimit)
{
    const NumericCase& c = GetParam();
    CNumericEdit edit;
    edit.SetMaxDigits(c.maxDigits);
    // A limit of 0 in the table switches the check off through the flag; it does not mean that
    // only 0 is allowed.
    edit.SetUpperLimit(c.limit > 0, c.limit);
    QTest::keyClicks(&edit, QString::fromUtf8(c.typed));
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.shown));
    // Text and value are checked apart because they differ for an empty field, which stays empty
    // but reads as 0.
    EXPECT_EQ(edit.GetValue(), c.value);
}

INSTANTIATE_TEST_SUITE_P(Typing, NumericEdit, ::testing::ValuesIn(kNumericCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NumericEditValue, IsSetWithoutDecimalsAndLimitedLikeTyping)
{
    guitest::Application();
    CNumericEdit edit;
    edit.SetValue(200);
    EXPECT_EQ(edit.text(), QStringLiteral("200"));
    // A limit set later must also correct the number already there, without any key being pressed:
    // 200 becomes 150.
    edit.SetUpperLimit(true, 150);
    EXPECT_EQ(edit.text(), QStringLiteral("150"));
}

// Which widget class each kind of the tables becomes.
bool HasKindsClass(const res::ControlTemplate& c, const QWidget* w)
{
    using K = res::ControlKind;
    // There is no default branch; a kind not listed here ends at the final false, and the test
    // then names the control.
    switch (c.kind) {
    case K::PushButton:
        // The qobject_cast comes first, since it gives null for a wrong class and so keeps the
        // static_cast from being used on it.
        return qobject_cast<const QPushButton*>(w) && !static_cast<const QPushButton*>(w)->isDefault();
    case K::DefaultButton:
        return qobject_cast<const QPushButton*>(w) && static_cast<const QPushButton*>(w)->isDefault();
    case K::CheckBox:
        return qobject_cast<const QCheckBox*>(w);
    case K::GroupBox:
        return qobject_cast<const QGroupBox*>(w);
    case K::Label:
    // Pictures and labels both become a QLabel, so this check cannot tell one from the other.
    case K::Picture:
        return qobject_cast<const QLabel*>(w);
    case K::ColorStatic:
        return qobject_cast<const CColorStatic*>(w);
    case K::Edit:
        // The read-only state must match the style bit both ways: a writable field with the bit
        // set fails just like a locked one without it.
        return qobject_cast<const QLineEdit*>(w) &&
               static_cast<const QLineEdit*>(w)->isReadOnly() == ((c.style & res::style::ReadOnly) != 0);
    case K::NumericEdit:
        return qobject_cast<const CNumericEdit*>(w);
    case K::DropDownList:
        return qobject_cast<const QComboBox*>(w) && !static_cast<const QComboBox*>(w)->isEditable();
    case K::ProgressBar:
        return qobject_cast<const QProgressBar*>(w);
    }
    return false;
}

struct TemplateCase {
    const char* name;
    // A function rather than the table itself, so the table is first asked for when the test runs,
    // not during static initialisation.
    const res::DialogTemplate& (*dialog)();
    bool closeBox;
};

void PrintTo(const TemplateCase& c, std::ostream* os)
{
    *os << c.name;
}

const TemplateCase kTemplates[] = {
    {"MainWindow", res::MainDialogTemplate, true},
    {"AboutBox", res::AboutDialogTemplate, true},
    {"UserBpsDialog", res::UserBpsDialogTemplate, false},
    {"ProgressDialog", res::ProgressDialogTemplate, false},
};

class DialogBuilder : public ::testing::TestWithParam<TemplateCase> {
protected:
    void SetUp() override { guitest::Application(); }
};

TEST_P(DialogBuilder, MakesEveryControlWithItsIdKindCaptionAndPlace)
{
    const res::DialogTemplate& t = GetParam().dialog();
    QDialog dialog;
    const widgets::ControlMap controls = widgets::BuildDialog(dialog, t);
    // Dialog units depend on the font, so the expected pixels must be computed with the template's
    // own font.
    const widgets::DialogUnits units(widgets::DialogFont(t));

    EXPECT_EQ(dialog.size(), QSize(units.X(t.width), units.Y(t.height)));
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(t.title));
    EXPECT_EQ(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint), GetParam().closeBox);
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

    for (const res::ControlTemplate& c : t.controls) {
        // Controls without an id cannot be looked up, so they are passed over.
        if (c.id == res::kNoId)
            continue;
        QWidget* w = widgets::FindControl(dialog, c.id);
        // Stops the test here, because the checks below use the pointer.
        ASSERT_NE(w, nullptr) << "control " << c.id;
        EXPECT_EQ(controls.value(c.id), w);
        EXPECT_TRUE(HasKindsClass(c, w)) << "control " << c.id;
        EXPECT_EQ(w->pos(), QPoint(units.X(c.x), units.Y(c.y))) << "control " << c.id;
        if (c.text && c.kind != res::ControlKind::Edit) {
            EXPECT_EQ(guitest::TextOf(w), QString::fromUtf8(c.text)) << "control " << c.id;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, DialogBuilder, ::testing::ValuesIn(kTemplates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DialogUnitsTest, AreAQuarterCharacterAcrossAndAnEighthDown)
{
    guitest::Application();
    const QFont font = widgets::DialogFont(res::MainDialogTemplate());
    const widgets::DialogUnits units(font);
    // Four units across and eight down make one character cell. The rectangle starts one cell in
    // and one cell down and is one cell large, so its top left corner must equal its own size.
    const QRect cell = units.ToPixels(4, 8, 4, 8);
    EXPECT_EQ(cell.height(), QFontMetrics(font).height());
    EXPECT_EQ(cell.topLeft(), QPoint(cell.width(), cell.height()));
    EXPECT_GT(cell.width(), 0);
}

// Largest difference of any colour channel between two pictures of one size.
int LargestChannelDifference(const QImage& a, const QImage& b)
{
    // Stays 0 for identical pictures. The second picture is read at the first one's coordinates,
    // so the caller must compare the sizes beforehand.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

struct CachedLook {
    const char* name;
    // The widget is created as a child of the host, which owns and deletes it.
    std::function<QWidget*(QWidget* host, bool cached)> make;
};

// The frames the program draws once and copies look as the style draws them.
TEST(CachedFrames, LookAsTheStyleDrawsThem)
{
    guitest::Application();
    const QString title = QString::fromUtf8("CAN 0채널 통신 상태 정보");
    const CachedLook cases[] = {
        {"group frame",
         [&](QWidget* host, bool cached) -> QWidget* {
             return cached ? new CGroupFrame(title, host) : new QGroupBox(title, host);
         }},
        {"read-only field",
         [](QWidget* host, bool cached) -> QWidget* {
             auto* edit = new QLineEdit(QStringLiteral("4294967295"), host);
             edit->setReadOnly(true);
             if (cached)
                 edit->setStyle(CPanelCacheStyle::Shared());
             return edit;
         }},
    };
    const QFont font = widgets::DialogFont(res::MainDialogTemplate());
    for (const CachedLook& c : cases) {
        SCOPED_TRACE(c.name);
        QImage pictures[2];
        // The flag doubles as the index: the plain drawing goes to pictures[0], the cached one to
        // pictures[1].
        for (bool cached : {false, true}) {
            // A fresh host for each picture, so nothing of the first widget remains in the second.
            QWidget host;
            host.setFont(font);
            host.resize(260, 120);
            c.make(&host, cached)->setGeometry(10, 10, 230, 100);
            host.show();
            // Lets Qt handle the events that showing the window has queued before the picture is
            // taken.
            QCoreApplication::processEvents();
            // One fixed format without alpha, so that only colours are compared.
            pictures[cached] = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
        }
        ASSERT_EQ(pictures[0].size(), pictures[1].size());
        // Allows two steps of 255 per channel for rounding; a shifted line or a missing title
        // would differ by far more.
        EXPECT_LE(LargestChannelDifference(pictures[0], pictures[1]), 2);
    }
}

} // namespace
