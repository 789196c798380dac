/*
 * Asks the repeater for its identification and prints which firmware answered, as text or JSON.
 * RunIdentify opens the port, makes one exchange and classifies the answer, then reports a failed
 * exchange, another product or success, in that order. The JSON fields are built once, before that
 * choice, so all three endings carry the same ones.
 */
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

#include "cli/device_port.h"
#include "cli/exit_codes.h"
#include "cli/json_outcome.h"
#include "cli/repeater_probe.h"
#include "cli/stoppable_run.h"
#include "cli/verb_help.h"
#include "cli/verbs.h"
#include "cli/words.h"
#include "link/identification.h"

namespace orvalenctl {

namespace {

// The identification's own fields: "result", "outcome" and, after a sound
// answer, what the device said.
nlohmann::ordered_json IdentityFields(CommandResult result, IdentityOutcome outcome, const DeviceIdentity& identity)
{
    nlohmann::ordered_json object{{"result", ResultCode(result)}, {"outcome", IdentityOutcomeName(outcome)}};
    // Without a sound answer there is nothing the device said, so these keys are left out instead
    // of showing default values.
    if (result == CommandResult::Ok) {
        object["versionMajor"] = identity.versionMajor;
        object["versionMinor"] = identity.versionMinor;
        object["productCode"] = identity.productCode;
        object["firmwareKind"] = identity.firmwareKind;
    }
    return object;
}

void PrintText(const CliContext& context, IdentityOutcome outcome, const DeviceIdentity& identity)
{
    // Anything but Application is printed as boot, which holds only because RunIdentify has
    // already returned for failed exchanges and other products.
    const char* firmware = outcome == IdentityOutcome::Application ? "application" : "boot";
    context.out << "Repeater, " << firmware << " firmware V" << unsigned{identity.versionMajor} << '.'
                << unsigned{identity.versionMinor} << '\n';
}

int ReportOtherProduct(const CliContext& context, const DeviceIdentity& identity, const nlohmann::ordered_json& fields)
{
    // The fields go along so that the JSON failure still shows the codes and version the device
    // gave.
    return ReportFailure(context, ErrorKind::NotThisProduct, OtherProductText(context.portPath, identity), fields);
}

int RunIdentify(CliContext& context)
{
    // Being local, the port closes on every return path below.
    DevicePort device;
    if (const int opened = device.Open(context); opened != kExitOk)
        return opened;

    DeviceIdentity identity;
    const CommandResult result = ReadIdentification(device.Port(), identity);
    // Classified even after a failed exchange, because the failure's JSON names the outcome too.
    const IdentityOutcome outcome = ClassifyIdentity(result, identity);

    const nlohmann::ordered_json fields = IdentityFields(result, outcome, identity);
    if (result != CommandResult::Ok)
        return ReportExchangeFailure(context, Command::ReadIdentification, result, "the identification", fields);
    if (outcome == IdentityOutcome::OtherProduct)
        return ReportOtherProduct(context, identity, fields);
    if (context.json)
        PrintSuccess(context, fields);
    else
        PrintText(context, outcome, identity);
    return kExitOk;
}

} // namespace

void RegisterIdentifyCommand(CLI::App& app, VerbRun& chosen)
{
    CLI::App* verb = app.add_subcommand("identify", "ask which firmware the repeater runs, and its version");
    DescribeVerb(*verb, {"orvalenctl -p /dev/ttyUSB0 identify", "orvalenctl identify   (finds the one repeater)",
                         "ORVALEN_PORT=/dev/ttyUSB0 orvalenctl --json identify"});
    // `chosen` is captured by reference, so the caller's variable must still exist when parsing
    // fires this callback. No port is touched here.
    verb->callback([&chosen] { chosen = Stoppable("the identification", RunIdentify); });
}

} // namespace orvalenctl
