#include "port_texts.h"

#include <QByteArray>
#include <QComboBox>
#include <QFile>

#include "texts_port.h"
#include "ui_text.h"
#include "usb_latency.h"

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
    return bytes.isValid() ? bytes.toByteArray().toStdString() : PortPathFromText(list.currentText());
}

std::string PortPathFromText(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

QString PortOpenCause(const std::string& path, const PortOpenInfo& info)
{
    const QByteArray shown = PortPathText(path).toUtf8();
    switch (info.error) {
    case PortOpenError::NotFound:
        return QtFormat(kTextPortCauseNotFound, shown.constData());
    case PortOpenError::Busy:
        if (info.holderPid == 0)
            return QtFormat(kTextPortCauseBusy, shown.constData());
        return QtFormat(kTextPortCauseBusyBy, shown.constData(), info.holderProgram.c_str(), info.holderPid);
    case PortOpenError::PermissionDenied:
        return QtFormat(kTextPortCausePermission, shown.constData());
    case PortOpenError::PathLoops:
        return QtFormat(kTextPortCauseLoop, shown.constData());
    case PortOpenError::PathTooLong:
        return QtText(kTextPortCauseTooLong);
    case PortOpenError::None:
    case PortOpenError::Other:
        break;
    }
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
    return QtFormat(kTextLatencyTimerHowTo, info.latencyTimerPath.c_str(), LatencyUdevRule().c_str());
}
