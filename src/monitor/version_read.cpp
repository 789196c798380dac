/*
 * Turns the outcome of a version read into the status-field text and a message line, both chosen
 * from one ClassifyIdentity outcome so that they agree.
 */
#include "version_read.h"

#include <cstdio>

#include "texts_app.h"
#include "texts_monitor.h"

std::string IdentityFieldText(IdentityOutcome outcome, const DeviceIdentity& identity)
{
    const char* format = nullptr;
    if (outcome == IdentityOutcome::Application)
        format = kTextAppFirmwareFormat;
    else if (outcome == IdentityOutcome::Boot)
        format = kTextBootFirmwareFormat;
    else
        return kTextUnknownDevice;
    // Longer text is cut to 63 bytes and the terminator. For version 2.5 the formats end in
    // "V2.5".
    char text[64];
    std::snprintf(text, sizeof text, format, unsigned{identity.versionMajor}, unsigned{identity.versionMinor});
    return text;
}

VersionReadReport JudgeVersionRead(CommandResult result, const DeviceIdentity& identity)
{
    const IdentityOutcome outcome = ClassifyIdentity(result, identity);
    VersionReadReport report{IdentityFieldText(outcome, identity), {}};
    switch (outcome) {
    case IdentityOutcome::Application:
    case IdentityOutcome::Boot:
        report.line = {kTextVersionReadOk, false};
        break;
    // This outcome and OtherProduct share the field text kTextUnknownDevice; only the line tells
    // them apart.
    case IdentityOutcome::NoAnswer:
        report.line = {kTextDeviceNoAnswer, true};
        break;
    case IdentityOutcome::OtherProduct:
        report.line = {kTextNotThisProduct, true};
        break;
    }
    return report;
}
