/*
 * Checks the main window as a dialog: its first look, the lookup and tab order of its controls,
 * the colour of the message line, and what Enter, Esc and the About entry do. Expected ids and tab
 * order come from the dialog template, so the window is held against the same layout data. The key
 * tests send real key events to a focused or chosen control and then look at the window, the port
 * and the recorded boxes. A fixture member supplies the simulated port that the list shows and
 * OpenLink uses.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "res/dialogs_main.h"
#include "res/texts_app.h"
#include "support/gui_test_support.h"
#include "widgets/color_static.h"

namespace {

namespace idc = res::idc;

using guitest::MainWindowTest;

class MainWindowStartUp : public MainWindowTest {};

TEST_F(MainWindowStartUp, ShowsTitleFirstMessageAndClosedLinkState)
{
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Orvalen Configuration & Monitoring Program v1.2"));

    auto* line = Control<CColorStatic>(idc::MessageLine);
    EXPECT_EQ(line->text(), QString::fromUtf8(kTextChoosePort));
    // A normal message is black; the error colour is checked in the message test further down.
    EXPECT_EQ(line->TextColor(), QColor(0, 0, 0));
    EXPECT_EQ(line->BackgroundColor(), QColor(71, 215, 4));
    EXPECT_EQ(line->font().pixelSize(), 12);
    EXPECT_EQ(line->font().weight(), QFont::DemiBold);

    ExpectLinkState(false);
    EXPECT_TRUE(Text(idc::DeviceStatus).isEmpty());
    EXPECT_TRUE(Control<QLineEdit>(idc::ImagePath)->isReadOnly());
    EXPECT_EQ(Window().focusWidget(), Control(idc::PortList));
    EXPECT_EQ(Text(idc::PortList), QString::fromStdString(PortPath()));
}

TEST_F(MainWindowStartUp, EveryControlIsFoundByItsIdAndTheKeyboardOrderIsTheLayouts)
{
    for (const res::ControlTemplate& c : res::MainDialogTemplate().controls) {
        // Controls without an id share this value, so they cannot be told apart by name and are
        // left out.
        if (c.id == res::kNoId)
            continue;
        // The object name of a control is its id in decimal. Control() must return the very same
        // widget as this lookup.
        QWidget* control = Window().findChild<QWidget*>(QString::number(c.id));
        ASSERT_NE(control, nullptr) << "control " << c.id;
        EXPECT_EQ(control, Window().Control(c.id));
    }

    std::vector<int> order;
    QWidget* widget = Control(idc::PortList);
    const auto& expected = res::MainDialogTemplate().tabOrder;
    // Gives the id of a widget that Tab can reach and kNoId for the rest: widgets with no numeric
    // name, such as inner parts of a control, and those without tab focus.
    const auto idOf = [](const QWidget* w) {
        bool ok = false;
        const int id = w->objectName().toInt(&ok);
        return ok && (w->focusPolicy() & Qt::TabFocus) ? id : res::kNoId;
    };
    // The focus chain is a ring with no end of its own, so the walk is limited to the number of
    // expected stops.
    for (size_t i = 0; i < expected.size() && widget; ++i) {
        order.push_back(idOf(widget));
        widget = widget->nextInFocusChain();
        // Skips what Tab would not stop at. The ring leads back to the port list, so the skip ends
        // there at the latest as long as that control takes tab focus.
        while (widget && idOf(widget) == res::kNoId)
            widget = widget->nextInFocusChain();
    }
    // Turns both lists into one line of text, so a failure prints the two whole orders side by
    // side.
    const auto joined = [](auto ids) {
        QStringList texts;
        for (int id : ids)
            texts << QString::number(id);
        return texts.join(QLatin1Char(' ')).toStdString();
    };
    EXPECT_EQ(joined(order), joined(expected));
}

TEST_F(MainWindowStartUp, MessageColourIsChosenAnewForEveryMessage)
{
    auto* line = Control<CColorStatic>(idc::MessageLine);
    Window().ShowMessage(QStringLiteral("first"), true);
    EXPECT_EQ(line->TextColor(), QColor(255, 0, 0));
    // Follows an error on purpose: a colour left over from the previous message would still be red
    // here.
    Window().ShowMessage(QStringLiteral("second"), false);
    EXPECT_EQ(line->TextColor(), QColor(0, 0, 0));
    EXPECT_EQ(line->text(), QStringLiteral("second"));
}

class MainWindowKeys : public MainWindowTest {};

// A QDialog normally answers Enter by pressing its default button. On Open that would open the
// port or show a box, on Exit it would hide the window; the checks after the loop cover each of
// these.
TEST_F(MainWindowKeys, EnterDoesNothingWhereverTheFocusIs)
{
    for (int id : {idc::Open, idc::PortList, idc::Exit}) {
        Control(id)->setFocus();
        // Return and the Enter key of the number pad are separate keys in Qt, so both are sent.
        QTest::keyClick(Control(id), Qt::Key_Return);
        QTest::keyClick(Control(id), Qt::Key_Enter);
    }
    EXPECT_FALSE(Window().PortOpen());
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(Text(idc::MessageLine), QString::fromUtf8(kTextChoosePort));
}

TEST_F(MainWindowKeys, EscEndsTheRunClosesThePortAndSavesTheProfile)
{
    OpenLink();
    // Sent to a child control, so the key has to find its way up to the dialog.
    QTest::keyClick(Control(idc::PortList), Qt::Key_Escape);
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(Window().result(), QDialog::Rejected);
    EXPECT_FALSE(Window().PortOpen());
    // Read back from the stored profile, so the value must have been written by the time the
    // window is gone.
    EXPECT_EQ(guitest::ReadProfile(QStringLiteral("Serial Port")).toString(), QString::fromStdString(PortPath()));
}

TEST_F(MainWindowKeys, EscDuringMonitoringStopsPollingBeforeTheEnd)
{
    OpenLink();
    Click(idc::Monitor);
    // Without polling really running, the checks after Esc would pass for nothing.
    ASSERT_TRUE(Window().Monitoring()) << "Monitor did not start polling";
    QTest::keyClick(Control(idc::PortList), Qt::Key_Escape);
    EXPECT_FALSE(Window().Monitoring());
    EXPECT_FALSE(Window().PortOpen());
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(MainWindowKeys, AboutEntryOpensTheAboutBox)
{
    auto* menu = Window().findChild<QMenu*>(QStringLiteral("systemMenu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), QString::fromUtf8(kTextAboutMenu));

    QString title;
    QStringList texts;
    // Set up before the trigger, because the About box runs its own event loop and trigger() does
    // not return until it closes. Title and texts are copied out here, while the box still exists.
    guitest::OnNextModal([&](QWidget* modal) {
        title = modal->windowTitle();
        for (const QWidget* child : modal->findChildren<QWidget*>())
            texts << guitest::TextOf(child);
        // Ends the box; without this click trigger() would not come back.
        guitest::Click(guitest::FindControl(modal, res::kIdOk));
    });
    menu->actions().front()->trigger();
    EXPECT_EQ(title, QString::fromUtf8(kTextAboutTitle));
    EXPECT_TRUE(texts.contains(QString::fromUtf8(kTextAboutVersion)));
    EXPECT_TRUE(Window().isVisible());
}

} // namespace
