#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <ostream>
#include <string>

#include "device_port.h"
#include "exit_codes.h"
#include "identification.h"
#include "verbs.h"

namespace orvalenctl {

namespace {

const char* OutcomeName(IdentityOutcome outcome)
{
    switch (outcome) {
    case IdentityOutcome::Application:
        return "app";
    case IdentityOutcome::Boot:
        return "boot";
    case IdentityOutcome::NoAnswer:
        return "none";
    case IdentityOutcome::OtherProduct:
        break;
    }
    return "other";
}

void PrintJson(const CliContext& context, CommandResult result, IdentityOutcome outcome, const DeviceIdentity& identity)
{
    nlohmann::ordered_json object{{"result", ResultCode(result)}, {"outcome", OutcomeName(outcome)}};
    if (result == CommandResult::Ok) {
        object["versionMajor"] = identity.versionMajor;
        object["versionMinor"] = identity.versionMinor;
        object["productCode"] = identity.productCode;
        object["firmwareKind"] = identity.firmwareKind;
    }
    context.out << object.dump() << '\n';
}

void PrintText(const CliContext& context, IdentityOutcome outcome, const DeviceIdentity& identity)
{
    const char* firmware = outcome == IdentityOutcome::Application ? "application" : "boot";
    context.out << "Repeater, " << firmware << " firmware V" << unsigned{identity.versionMajor} << '.'
                << unsigned{identity.versionMinor} << '\n';
}

std::string Hex(uint8_t byte)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", unsigned{byte});
    return text;
}

int ReportOtherProduct(const CliContext& context, const DeviceIdentity& identity)
{
    context.err << "The device on " << context.portPath << " answered but is not an Orvalen repeater (product code "
                << Hex(identity.productCode) << ", firmware kind " << Hex(identity.firmwareKind)
                << "). Check that the right port is chosen.\n";
    return kExitRefused;
}

int RunIdentify(CliContext& context)
{
    DevicePort device;
    if (const int opened = device.Open(context); opened != kExitOk)
        return opened;

    DeviceIdentity identity;
    const CommandResult result = ReadIdentification(device.Port(), identity);
    const IdentityOutcome outcome = ClassifyIdentity(result, identity);

    if (context.json)
        PrintJson(context, result, outcome, identity);
    if (result != CommandResult::Ok)
        return ReportExchangeFailure(context, Command::ReadIdentification, result, "the identification");
    if (outcome == IdentityOutcome::OtherProduct)
        return ReportOtherProduct(context, identity);
    if (!context.json)
        PrintText(context, outcome, identity);
    return kExitOk;
}

} // namespace

void RegisterIdentifyCommand(CLI::App& app, VerbRun& chosen)
{
    CLI::App* verb = app.add_subcommand("identify", "ask which firmware the repeater runs, and its version");
    verb->callback([&chosen] { chosen = RunIdentify; });
}

} // namespace orvalenctl
