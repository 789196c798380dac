#include "outcome_texts.h"

QString DeviceStatusText(IdentityOutcome outcome, const DeviceIdentity& identity)
{
    return QString::asprintf(RowOf(kDeviceStatusFormats, outcome).text, unsigned{identity.versionMajor},
                             unsigned{identity.versionMinor});
}
