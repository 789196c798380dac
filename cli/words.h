#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "link/identification.h"
#include "link/protocol.h"
#include "link/serial_port.h"
#include "settings_file/difference.h"
#include "settings_file/finding.h"
#include "settings_file/json_codec.h"
#include "settings_file/reader.h"

// orvalenctl's English words for what the link reports, for the device's
// identity and for settings files, each in every form its messages take: a
// sentence that says what to do, a phrase inside a longer line, a label. One
// place, so the forms keep saying the same thing; the shared code below the
// front ends returns outcomes and this file words them.
namespace orvalenctl {

// "Serial port /dev/ttyUSB0 does not exist. Run 'orvalenctl ports' ...".
std::string PortOpenSentence(const std::string& path, const PortOpenInfo& info);
// "the port does not exist": inside a provision line.
std::string PortOpenPhrase(const PortOpenInfo& info);

// "No answer from the repeater on /dev/ttyUSB0 to the settings read within
// 200 ms. Check ...". `what` names the request.
std::string ExchangeSentence(CommandResult result, const std::string& path, uint32_t timeoutMs, std::string_view what);
// "a damaged answer": after the request in a provision line.
const char* ExchangePhrase(CommandResult result);
// "bad answer (damaged or incomplete)": the cause of a failed flash step.
const char* ExchangeLabel(CommandResult result);

// "product code 0xC2, firmware kind 0xA1"
std::string IdentityCodes(const DeviceIdentity& identity);

// "The device on PORT answered but is not an Orvalen repeater (product code
// 0xC2, firmware kind 0xA1). Check that the right port is chosen."
std::string OtherProductText(const std::string& portPath, const DeviceIdentity& identity);

// "unknown key \"dependencies\"": what is wrong inside a settings file.
std::string FindingText(const settingsfile::Finding& finding);
// "The settings file line.json cannot be used: ...": the whole refusal of
// the settings file `path` ("-" for standard input).
std::string SettingsFileRefusalText(const std::string& path, const settingsfile::SettingsFileRefusal& refusal);
// "txTimeoutMs: 150 is sent as 200, the value the repeater takes."
std::string ClampNote(const settingsfile::SettingsClamp& clamp);
// "txTimeoutMs: repeater 200 ms, file 500 ms", as 'settings diff' prints a difference.
std::string DifferenceLine(const settingsfile::SettingsDifference& difference);

// "Lower it to 1 ms: echo 1 | sudo tee ...": how to lower the USB adapter's
// latency timer kept at `timerPath` (LatencyTimerPath), on this system.
std::string LatencyTimerAdvice(const std::string& timerPath);

// What to do about a lost port: "Plug the adapter back in and run the command again."
const char* PortLostAdvice();

} // namespace orvalenctl
