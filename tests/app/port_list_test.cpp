// The port list: what the system knows of each port as the entry's tooltip,
// and the system's ports read again each time the list opens.
#include <QComboBox>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include "link/port_discovery.h"
#include "res/texts_port.h"
#include "support/gui_test_support.h"
#include "support/scratch_usb_adapter.h"

namespace {

namespace idc = res::idc;
using guitest::MainWindowTest;

// Helpers on the port combo box, shared by the tests on the fixture's own port and by the refresh
// tests derived from this class.
class PortList : public MainWindowTest {
protected:
    QComboBox& List() { return *Control<QComboBox>(idc::PortList); }

    // Takes the paths from the entries' user data, not from the shown text, so a check compares
    // the port's own bytes whatever the list displays for it.
    std::vector<std::string> Entries()
    {
        std::vector<std::string> paths;
        for (int i = 0; i < List().count(); ++i)
            paths.push_back(List().itemData(i).toByteArray().toStdString());
        return paths;
    }

    bool Listed(const std::string& path)
    {
        const std::vector<std::string> paths = Entries();
        return std::find(paths.begin(), paths.end(), path) != paths.end();
    }

    // Opening the popup is what makes the list read the system's ports again. It is closed at
    // once, so the checks that follow meet a closed list.
    void OpenAndCloseTheList()
    {
        List().showPopup();
        List().hidePopup();
    }
};

TEST_F(PortList, TheTooltipNamesTheUsbAdapterAndTheEntryStillOpensThePath)
{
    // Staged before the list is first touched and kept to the end of the test, so the tooltip is
    // built while the adapter's details exist.
    const testsupport::ScratchUsbAdapter adapter(
        PortPath(), {"FTDI", "FT232R USB UART", "A10K1B2C", "usb-FTDI_FT232R_USB_UART_A10K1B2C-if00-port0"});

    const QString tip = List().itemData(0, Qt::ToolTipRole).toString();

    // Three lines: maker and product joined by a space, the serial number in its own format, then
    // the by-id path.
    const QString expected = QStringLiteral("FTDI FT232R USB UART\n") +
                             QString::asprintf(kTextPortTipSerialFormat, "A10K1B2C") + QLatin1Char('\n') +
                             QString::fromStdString(adapter.ByIdPath());
    EXPECT_EQ(tip, expected);
    EXPECT_EQ(List().toolTip(), expected) << "the closed list tells of the chosen port";
    EXPECT_EQ(Text(idc::PortList), QString::fromStdString(PortPath()));
    OpenLink();
}

TEST_F(PortList, APortTheSystemKnowsNothingOfHasNoTooltip)
{
    EXPECT_TRUE(List().itemData(0, Qt::ToolTipRole).toString().isEmpty());
    EXPECT_TRUE(List().toolTip().isEmpty());
}

// Published virtual repeaters stand in for adapters plugged in and pulled out.
class PortListRefresh : public PortList {
protected:
    void SetUp() override
    {
        PortList::SetUp();
        ASSERT_TRUE(runtime_.isValid());
        // Saved before the override, since TearDown puts it back. Repeaters started from here on
        // see the scratch directory instead of the session's own.
        saved_ = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse: the repeaters go while the variable still names the directory
        // they were started under, then the variable is restored, then the base fixture ends.
        adapters_.clear();
        qputenv("XDG_RUNTIME_DIR", saved_);
        PortList::TearDown();
    }

    // The returned reference stays good when more repeaters are added: the vector holds pointers,
    // so its growth moves those and not the repeaters. A failed start is an EXPECT because a
    // function that returns a value cannot use ASSERT.
    sim::VirtualRepeater& PlugIn(const std::string& name)
    {
        sim::HostOptions options;
        options.publish = true;
        options.publishName = name;
        adapters_.push_back(std::make_unique<sim::VirtualRepeater>(sim::DeviceConfig{}, options));
        EXPECT_TRUE(adapters_.back()->Start());
        return *adapters_.back();
    }

    QTemporaryDir runtime_;
    QByteArray saved_;
    std::vector<std::unique_ptr<sim::VirtualRepeater>> adapters_;
};

TEST_F(PortListRefresh, OpeningTheListAddsNewPortsDropsGoneOnesAndKeepsTheChoice)
{
    sim::VirtualRepeater& kept = PlugIn("kept");
    sim::VirtualRepeater& pulled = PlugIn("pulled");
    SetPortList(ListSystemSerialPorts());
    List().setCurrentIndex(List().findData(QByteArray::fromStdString(kept.PortPath())));
    // Copied before Stop, so the later check looks for the path the list really held.
    const std::string pulledPath = pulled.PortPath();

    // Plugged in first, so the new one cannot get the pulled one's name.
    sim::VirtualRepeater& plugged = PlugIn("plugged");
    pulled.Stop();
    OpenAndCloseTheList();

    EXPECT_TRUE(Listed(kept.PortPath()));
    EXPECT_TRUE(Listed(plugged.PortPath()));
    EXPECT_FALSE(Listed(pulledPath));
    // The choice is checked by path, as its index may shift when entries come and go.
    EXPECT_EQ(Text(idc::PortList), QString::fromStdString(kept.PortPath()));
}

// A virtual repeater's port says what it is, by the name it was started
// with, rather than a bare pseudo-terminal.
TEST_F(PortListRefresh, AVirtualRepeatersPortIsDescribedByItsName)
{
    sim::VirtualRepeater& bench = PlugIn("bench");
    SetPortList(ListSystemSerialPorts());
    const int entry = List().findData(QByteArray::fromStdString(bench.PortPath()));
    // findData gives -1 for a path that is not listed, and the tooltip check below would then have
    // no entry to read.
    ASSERT_GE(entry, 0);
    EXPECT_EQ(List().itemData(entry, Qt::ToolTipRole).toString(), QString::fromUtf8("Orvalen 가상 리피터, bench"));
    EXPECT_EQ(DescribeSerialPort(bench.PortPath()).virtualRepeaterName, "bench");
    EXPECT_TRUE(DescribeSerialPort(bench.PortPath()).description.empty()) << "no adapter behind it";
}

TEST_F(PortListRefresh, TheChosenPortGoneLeavesTheFirstEntryChosen)
{
    sim::VirtualRepeater& chosen = PlugIn("chosen");
    // Keeps at least one entry in the list after the chosen port goes, so index 0 can exist; an
    // empty combo box would report -1.
    PlugIn("other");
    SetPortList(ListSystemSerialPorts());
    List().setCurrentIndex(List().findData(QByteArray::fromStdString(chosen.PortPath())));
    const std::string chosenPath = chosen.PortPath();

    chosen.Stop();
    OpenAndCloseTheList();

    EXPECT_FALSE(Listed(chosenPath));
    EXPECT_EQ(List().currentIndex(), 0);
}

} // namespace
