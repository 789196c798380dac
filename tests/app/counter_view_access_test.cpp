// The counter view with the keyboard alone, through a screen reader's eyes,
// in both languages and in a light and a dark palette.
#include <QAccessible>
#include <QApplication>
#include <QKeySequence>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "app/counter_plot.h"
#include "app/counter_view_test_support.h"
#include "app/language.h"
#include "res/dialogs_main.h"
#include "res/texts_counter_view.h"
#include "widgets/contrast.h"

namespace {

using countertest::CounterViewTest;
using countertest::kCan0BusOff;
using countertest::kCan0RxComplete;
using countertest::kCan0TxComplete;
using countertest::kCan1RxComplete;
using countertest::kCan1TxComplete;
using Col = CounterTableModel::Column;

// Palette and language belong to the whole process, so what a test changes here must be put back,
// or later tests in the same run would see dark colours or English texts.
class CounterViewAccess : public CounterViewTest {
protected:
    void SetUp() override
    {
        CounterViewTest::SetUp();
        original_ = QApplication::palette();
    }
    void TearDown() override
    {
        CounterViewTest::TearDown();
        QApplication::setPalette(original_);
        InstallLanguage(Language::Korean);
    }

    // The view shown, its window active, `widget` holding the focus.
    void FocusOn(QWidget* widget)
    {
        // Order matters: a widget gets the keyboard focus only while its window is active, so the
        // window is shown, activated and waited for before the focus is set, and the focus itself
        // is awaited too.
        View().show();
        View().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&View()));
        widget->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(guitest::WaitUntil([&] { return QApplication::focusWidget() == widget; }));
    }

    QPalette original_;
};

TEST(ContrastRatio, FollowsTheWcagFormula)
{
    const struct {
        QColor a, b;
        double ratio;
    } cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::white, 1.0},
        {QColor(255, 196, 0), Qt::white, 1.60}, // the amber error row under a dark theme's white text
        {QColor(118, 118, 118), Qt::white, 4.54},
    };
    // Black on white is (1 + 0.05) / (0 + 0.05) = 21, the highest ratio there is; equal colours
    // give 1. Both orders are tried because the lighter colour must go on top of the fraction
    // whichever is passed first.
    for (const auto& c : cases) {
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString();
        EXPECT_NEAR(ContrastRatio(c.b, c.a), c.ratio, 0.01) << "either way round";
    }
}

// Tab, Shift+Tab and Ctrl+Tab leave the table at once, whatever cell is current.
TEST_F(CounterViewAccess, TabKeysLeaveTheTable)
{
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        // Focus is set again in each round, as the key before moved it away. A cell in the middle
        // is made current, where Tab could still step on inside the table; the focus would then
        // stay on the table and the check below fail.
        FocusOn(Table());
        Table()->setCurrentIndex(Table()->model()->index(5, Col::Delta));
        QTest::keyClick(Table(), k.key, k.modifiers);
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        EXPECT_NE(now, Table());
        EXPECT_TRUE(View().isAncestorOf(now)) << "still in the view: " << now->objectName().toStdString();
    }
}

TEST_F(CounterViewAccess, EscClosesTheViewAndTheLogGoesOn)
{
    files_.answer = folder_.filePath(QStringLiteral("night.csv"));
    StartPolling();
    guitest::Click(View().findChild<QWidget*>(QStringLiteral("logButton")));
    ASSERT_TRUE(View().Logging());
    FocusOn(Table());

    QTest::keyClick(Table(), Qt::Key_Escape);

    EXPECT_FALSE(View().isVisible());
    EXPECT_TRUE(View().Logging());
    // Counted after the view is hidden: with 5 lines now, at least 8 are needed, so three more
    // rows must have been written by a closed view.
    const size_t lines = countertest::FileLines(files_.answer).size();
    EXPECT_TRUE(guitest::WaitUntil([&] { return countertest::FileLines(files_.answer).size() > lines + 2; }));
}

// In each language every button has a mnemonic of its own and every control a
// name a screen reader can say.
TEST_F(CounterViewAccess, ButtonsHaveMnemonicsAndControlsNamesInBothLanguages)
{
    for (Language language : {Language::Korean, Language::English}) {
        SCOPED_TRACE(LanguageCode(language));
        // Installed before the view is built, so that its texts come out in this language. A view
        // of the test's own is used, not the fixture's.
        InstallLanguage(language);
        CCounterView view(nullptr);
        QStringList keys;
        for (QPushButton* button : view.findChildren<QPushButton*>()) {
            // A text without a marked letter gives an empty sequence. Two buttons with the same
            // letter would make the key ambiguous, so the keys seen so far are collected and
            // compared.
            const QKeySequence key = QKeySequence::mnemonic(button->text());
            EXPECT_FALSE(key.isEmpty()) << button->text().toStdString();
            EXPECT_FALSE(keys.contains(key.toString())) << button->text().toStdString();
            keys << key.toString();
            if (language == Language::English) {
                EXPECT_FALSE(button->text().contains(QStringLiteral("(&"))) << "the English way";
            }
        }
        // Keeps the loop from passing on no buttons at all: the log, reset and save-image buttons
        // make three.
        EXPECT_GE(keys.size(), 3);
        for (const char* name : {"counterTable", "counterPlot", "logButton", "resetDeltas", "saveImage"}) {
            QWidget* control = view.findChild<QWidget*>(QLatin1String(name));
            ASSERT_NE(control, nullptr) << name;
            QAccessibleInterface* access = QAccessible::queryAccessibleInterface(control);
            ASSERT_NE(access, nullptr) << name;
            const QString spoken = access->text(QAccessible::Name);
            EXPECT_FALSE(spoken.isEmpty()) << name;
            EXPECT_FALSE(spoken.contains(QLatin1Char('&'))) << name;
            // The range covers the composed Hangul syllables. Comparing with the language checks
            // both ways: a Korean name must contain one, an English name none, so a text left
            // untranslated fails in either round.
            const bool hangul = spoken.contains(QRegularExpression(QStringLiteral("[\\x{AC00}-\\x{D7A3}]")));
            EXPECT_EQ(hangul, language == Language::Korean) << name << ": " << spoken.toStdString();
        }
    }
}

// The plot's text alternative tells what the picture shows.
TEST_F(CounterViewAccess, ThePlotDescribesItsLines)
{
    auto* plot = View().findChild<CounterPlot*>(QStringLiteral("counterPlot"));
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(plot);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->text(QAccessible::Name), guitest::Utf8(kTextPlotName));
    EXPECT_EQ(access->text(QAccessible::Description), guitest::Utf8(kTextPlotNothingTicked));

    View().show();
    QAbstractItemModel* model = Table()->model();
    model->setData(model->index(kCan0TxComplete, Col::Label), Qt::Checked, Qt::CheckStateRole);
    StartPolling();
    ASSERT_TRUE(WaitForAnswers(12));
    StopPolling();

    // Read again through the interface fetched before the tick, so the description has to follow
    // the plot's state and not be fixed at creation.
    const QString description = access->text(QAccessible::Description);
    EXPECT_TRUE(description.startsWith(guitest::Utf8(res::CounterLabelText(kCan0TxComplete)) + QLatin1Char(':')))
        << description.toStdString();
    EXPECT_FALSE(description.contains(guitest::Utf8(res::CounterLabelText(kCan0TxComplete + 1))))
        << "only the ticked counter";
}

// Text of every row against the background it is drawn on, and the plot's
// lines against the plot's ground, in a light and a dark palette.
TEST_F(CounterViewAccess, ErrorRowsAndLinesContrastInLightAndDarkPalettes)
{
    View().show();
    StartPolling();
    // Two answers set the base first. Had the bus-off count been raised before the first answer,
    // it would belong to the starting value and not mark the row.
    ASSERT_TRUE(WaitForAnswers(2));
    ChangeDeviceCounters([](StatusCounters& c) { c.can0[2] += 1; });
    ASSERT_TRUE(WaitForAnswers(Answers() + 3));
    StopPolling();
    ASSERT_TRUE(View().History().Latched(kCan0BusOff));

    const std::pair<const char*, QPalette> palettes[] = {{"light", original_}, {"dark", guitest::DarkPalette()}};
    for (const auto& [name, palette] : palettes) {
        SCOPED_TRACE(name);
        QApplication::setPalette(palette);
        QCoreApplication::processEvents();
        const QPalette shown = Table()->palette();
        // Makes sure the table took the new palette; otherwise the dark round would measure the
        // light colours again.
        ASSERT_EQ(shown.color(QPalette::Base), palette.color(QPalette::Base));
        for (int row : {kCan0TxComplete, kCan0BusOff}) {
            for (int column : {int(Col::Label), int(Col::State)}) {
                const QVariant fore = CellData(row, column, Qt::ForegroundRole);
                const QVariant back = CellData(row, column, Qt::BackgroundRole);
                // The model gives a colour where it overrides the view's; an invalid value means
                // that the palette's own text or base colour is drawn.
                const QColor text = fore.isValid() ? fore.value<QColor>() : shown.color(QPalette::Text);
                const QColor ground = back.isValid() ? back.value<QColor>() : shown.color(QPalette::Base);
                EXPECT_GE(ContrastRatio(text, ground), 4.5) << "row " << row << " column " << column;
            }
        }
        auto* plot = View().findChild<CounterPlot*>(QStringLiteral("counterPlot"));
        QStringList colours;
        // Goes over each counter's pen, ticked or not, since a user may tick them in whatever
        // combination and still has to tell the lines apart.
        for (int index = 0; index < kCounterFieldCount; ++index) {
            const QColor line = plot->LinePen(index).color();
            EXPECT_GE(ContrastRatio(line, plot->palette().color(QPalette::Base)), 3.0) << "line " << index;
            EXPECT_FALSE(colours.contains(line.name())) << "line " << index << " has a colour of its own";
            colours << line.name();
        }
        // The plot's ground is the palette's, not a white panel.
        const QImage picture = plot->grab().toImage();
        // Three pixels inside the corner, with no counter ticked and so no line there. The grabbed
        // image is in device pixels: at a ratio of 2, point (13, 13) is read at (26, 26).
        const QPoint inside = plot->PlotArea().topLeft() + QPoint(3, 3);
        EXPECT_EQ(picture.pixelColor(inside * picture.devicePixelRatio()), plot->palette().color(QPalette::Base));
    }
}

} // namespace
