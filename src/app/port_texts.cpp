/*
 * Converts serial port paths between bytes and text, fills and reads the port combo box, and words
 * its tooltips and the causes of a failed open. FillPortList stores each path's bytes as the
 * entry's data, and ChosenPortPath and ChoosePortAgain work on those bytes, so a name that does
 * not decode cleanly still leads back to the same port.
 */
#include "app/port_texts.h"

#include <QByteArray>
#include <QComboBox>
#include <QFile>
#include <QStringList>

#include "link/usb_latency.h"
#include "res/texts_port.h"
#include "widgets/ui_text.h"

QString PortPathText(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

QVariant PortPathData(const std::string& path)
{
    return QByteArray::fromStdString(path);
}

std::string ChosenPortPath(const QComboBox& list)
{
    if (list.currentIndex() < 0)
        return {};
    const QVariant bytes = list.currentData();
    // An entry without data falls back to its shown text, encoded back to bytes the way file names
    // are.
    return bytes.isValid() ? bytes.toByteArray().toStdString() : PortPathFromText(list.currentText());
}

std::string PortPathFromText(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

namespace {

QString LatencyTimerHowTo(const std::string& latencyTimerPath)
{
    switch (HowLatencyTimerIsSet()) {
    case LatencyTimerSetting::DeviceManager:
        return QtFormat(kTextLatencyTimerHowToDeviceManager, latencyTimerPath.c_str());
    case LatencyTimerSetting::SysfsFile:
        break;
    }
    return QtFormat(kTextLatencyTimerHowTo, latencyTimerPath.c_str(), LatencyUdevRule().c_str());
}

} // namespace

QString PortToolTip(const PortDescription& adapter, int latencyTimerMs, const std::string& latencyTimerPath)
{
    QStringList lines;
    // The virtual repeater's name takes the place of the adapter's description; the two are not
    // shown together.
    if (!adapter.virtualRepeaterName.empty())
        lines << QtFormat(kTextVirtualRepeaterFormat, adapter.virtualRepeaterName.c_str());
    else if (!adapter.description.empty())
        lines << QtText(adapter.description);
    if (!adapter.serialNumber.empty())
        lines << QtFormat(kTextPortTipSerialFormat, adapter.serialNumber.c_str());
    if (!adapter.byIdName.empty())
        lines << PortPathText(ByIdPath(adapter));
    if (latencyTimerMs != kLatencyTimerUnknown)
        lines << QtFormat(kTextPortTipLatencyFormat, latencyTimerMs);
    if (LatencyTimerSlowsExchanges(latencyTimerMs))
        lines << LatencyTimerHowTo(latencyTimerPath);
    return lines.join(QLatin1Char('\n'));
}

void FillPortList(QComboBox& list, const std::vector<std::string>& paths)
{
    list.clear();
    for (const std::string& path : paths) {
        list.addItem(PortPathText(path), PortPathData(path));
        const int timer = ReadLatencyTimer(path);
        // The path is looked up only for a slow timer, since PortToolTip uses it in no other case.
        const std::string timerPath = LatencyTimerSlowsExchanges(timer) ? LatencyTimerPath(path) : std::string();
        if (const QString tip = PortToolTip(DescribeSerialPort(path), timer, timerPath); !tip.isEmpty())
            list.setItemData(list.count() - 1, tip, Qt::ToolTipRole);
    }
}

void ShowChosenPortTip(QComboBox& list)
{
    // With no entry chosen the data is invalid and gives an empty string, which clears the old
    // tooltip.
    list.setToolTip(list.currentData(Qt::ToolTipRole).toString());
}

void ChoosePortAgain(QComboBox& list, const std::string& path)
{
    // For three entries and a path no longer listed, findData gives -1 and entry 0 is chosen; an
    // empty path ends there too. An empty list gets -1, no choice.
    const int index = path.empty() ? -1 : list.findData(PortPathData(path));
    list.setCurrentIndex(index >= 0 ? index : (list.count() > 0 ? 0 : -1));
}

QString PortOpenCause(const std::string& path, const PortOpenInfo& info)
{
    // Kept in a local because the constData() pointers passed below are valid only while it lives.
    const QByteArray shown = PortPathText(path).toUtf8();
    switch (info.error) {
    case PortOpenError::NotFound:
        return QtFormat(kTextPortCauseNotFound, shown.constData());
    case PortOpenError::Busy:
        // A holder pid of 0 selects the wording that names no program.
        if (info.holderPid == 0)
            return QtFormat(kTextPortCauseBusy, shown.constData());
        return QtFormat(kTextPortCauseBusyBy, shown.constData(), info.holderProgram.c_str(), info.holderPid);
    case PortOpenError::PermissionDenied:
        return QtFormat(kTextPortCausePermission, shown.constData());
    case PortOpenError::PathLoops:
        return QtFormat(kTextPortCauseLoop, shown.constData());
    case PortOpenError::PathTooLong:
        return QtText(kTextPortCauseTooLong);
    case PortOpenError::NotASerialPort:
        return QtFormat(kTextPortCauseNotSerial, shown.constData());
    case PortOpenError::None:
    case PortOpenError::Other:
        break;
    }
    // Reached for None and Other, so the caller gets a general cause instead of an empty text.
    return QtFormat(kTextPortCauseOther, shown.constData());
}

QString SlowAdapterText(const PortOpenInfo& info)
{
    if (!LatencyTimerSlowsExchanges(info.latencyTimerMs))
        return {};
    return QtFormat(kTextLatencyTimerSlow, info.latencyTimerMs);
}

QString SlowAdapterHowTo(const PortOpenInfo& info)
{
    // Does not look at the timer value itself: SlowAdapterText returning a text is what tells
    // whether this advice applies.
    return LatencyTimerHowTo(info.latencyTimerPath);
}
