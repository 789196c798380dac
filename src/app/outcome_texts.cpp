/*
 * Picks the status format for an identification outcome and fills in the version numbers.
 */
#include "app/outcome_texts.h"

#include "widgets/ui_text.h"

QString DeviceStatusText(IdentityOutcome outcome, const DeviceIdentity& identity)
{
    return QtFormat(RowOf(kDeviceStatusFormats, outcome).text, unsigned{identity.versionMajor},
                    unsigned{identity.versionMinor});
}
