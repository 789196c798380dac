/*
 * Puts results, errors and settings into the English words the user reads. Callers pass an enum or
 * a small record and get text back; nothing is printed here and no state is kept. Port and
 * exchange failures come in a long form with advice and in short forms to be set into a longer
 * line. Settings file refusals pass down a chain: SettingsFileRefusalText takes the content
 * problems and leaves reading problems to ReadRefusalText, while FindingText leaves faults inside
 * a userBps entry to EntryFindingText. A value that no function in the chain knows ends as an
 * empty string.
 */
#include "cli/words.h"

#include <cstdio>
#include <sstream>

#include "files/utf8_file.h"
#include "link/frame.h"
#include "link/usb_latency.h"
#include "res/texts_config.h"
#include "settings_file/bounded_input.h"
#include "settings_file/user_bps_entries.h"

namespace orvalenctl {

namespace {

// "orvalen-sim (process 4711)"; `unnamed` when the holder was not seen.
std::string HolderWords(const PortOpenInfo& info, const char* unnamed)
{
    if (info.holderPid == 0)
        return unnamed;
    // The process number is shown even when the program's name is not known: an empty name with
    // pid 4711 gives "another program (process 4711)".
    return (info.holderProgram.empty() ? "another program" : info.holderProgram) + " (process " +
           std::to_string(info.holderPid) + ")";
}

// Shared by the long and the short port text, so both name the same line setup.
std::string PortSetupWords()
{
    return std::to_string(kLinkBitRate) + " bit/s 8N1";
}

} // namespace

// Gives complete sentences, ready to print, that name the port and mostly what to do next.
// PortOpenPhrase covers the same errors for use inside another sentence.
std::string PortOpenSentence(const std::string& path, const PortOpenInfo& info)
{
    switch (info.error) {
    case PortOpenError::NotFound:
        return "Serial port " + path + " does not exist. Run 'orvalenctl ports' to list the ports of this machine.";
    case PortOpenError::Busy:
        return "Serial port " + path + " is in use by " +
               HolderWords(info, "another program (perhaps Orvalen or orvalen-sim)") +
               ". Close that program and try again.";
    case PortOpenError::PermissionDenied:
        return "No permission to open serial port " + path +
               ". Add your user to the 'dialout' group (sudo usermod -aG dialout $USER), then log in again.";
    case PortOpenError::PathLoops:
        return "Serial port path " + path +
               " leads through symbolic links that loop (or nest too deep). Give the device's own path, e.g. "
               "/dev/ttyUSB0.";
    case PortOpenError::PathTooLong:
        // Keeps an overlong path from flooding the message: 75 bytes show as the first 60 and
        // "...", while exactly 60 show whole.
        return "Serial port path " + path.substr(0, 60) + (path.size() > 60 ? "..." : "") +
               " is longer than this system allows. Give the device's own path, e.g. /dev/ttyUSB0.";
    case PortOpenError::NotASerialPort:
        return path + " is not a serial port. Run 'orvalenctl ports' to list the ports of this machine.";
    // None shares the fallback with Other, so a call after a successful open would still describe
    // a failure; ask only when the open failed.
    case PortOpenError::None:
    case PortOpenError::Other:
        break;
    }
    return "Serial port " + path + " could not be set to " + PortSetupWords() + ". Check that it is a serial device.";
}

// Has no path, capital letter or full stop, since the caller's sentence supplies them.
std::string PortOpenPhrase(const PortOpenInfo& info)
{
    switch (info.error) {
    case PortOpenError::NotFound:
        return "the port does not exist";
    case PortOpenError::Busy:
        return "the port is in use by " + HolderWords(info, "another program");
    case PortOpenError::PermissionDenied:
        return "no permission to open the port";
    case PortOpenError::PathLoops:
        return "the port path loops through symbolic links";
    case PortOpenError::PathTooLong:
        return "the port path is longer than this system allows";
    case PortOpenError::NotASerialPort:
        return "it is not a serial port";
    case PortOpenError::None:
    case PortOpenError::Other:
        break;
    }
    return "the port cannot be set to " + PortSetupWords();
}

// `what` lands in the middle of each sentence, after "to", "during" or "for", so it must be a noun
// phrase such as "the identification". timeoutMs is used for NoAnswer alone.
std::string ExchangeSentence(CommandResult result, const std::string& path, uint32_t timeoutMs, std::string_view what)
{
    std::ostringstream text;
    // The switch has no default: a result added to the enum without a case here would come out as
    // an empty string.
    switch (result) {
    case CommandResult::NoAnswer:
        text << "No answer from the repeater on " << path << " to " << what << " within " << timeoutMs
             << " ms. Check that it is powered and connected to this port.";
        break;
    case CommandResult::BadAnswer:
        text << "The answer to " << what
             << " was incomplete or damaged. Check the cable and that no other program uses the line, then try again.";
        break;
    case CommandResult::BadHeader:
        text << "The answer to " << what
             << " came from another address or command. Check that only the repeater is on this line, then try again.";
        break;
    case CommandResult::PortLost:
        text << "Serial port " << path << " went away during " << what
             << " (the USB serial adapter was unplugged or reset). " << PortLostAdvice();
        break;
    // These two have no advice of their own, so the result code is given to tell them apart.
    case CommandResult::Ok:
    case CommandResult::BadArgument:
        text << "The exchange for " << what << " failed (result " << ResultCode(result) << ").";
        break;
    }
    return text.str();
}

// Returns string literals, so the pointer stays valid for the whole run and must not be freed.
const char* ExchangePhrase(CommandResult result)
{
    switch (result) {
    case CommandResult::NoAnswer:
        return "no answer";
    case CommandResult::BadAnswer:
        return "a damaged answer";
    case CommandResult::BadHeader:
        return "an answer from another address or command";
    case CommandResult::PortLost:
        return "the port went away (adapter unplugged?)";
    case CommandResult::Ok:
    case CommandResult::BadArgument:
        break;
    }
    return "refused before sending";
}

// Differs from ExchangePhrase in its wording, not its cases: each label starts with a short name
// and explains it in brackets, and has no article to fit a sentence.
const char* ExchangeLabel(CommandResult result)
{
    switch (result) {
    case CommandResult::NoAnswer:
        return "no answer";
    case CommandResult::BadAnswer:
        return "bad answer (damaged or incomplete)";
    case CommandResult::BadHeader:
        return "foreign answer (from another address or command)";
    case CommandResult::PortLost:
        return "port lost (the serial adapter went away)";
    case CommandResult::Ok:
    case CommandResult::BadArgument:
        break;
    }
    return "refused before sending";
}

const char* PortLostAdvice()
{
    return "Plug the adapter back in and run the command again.";
}

// timerPath plays two parts: in the Device Manager text it is where the driver keeps the value, in
// the other it is the file the shell command writes to. Neither text ends in a full stop.
std::string LatencyTimerAdvice(const std::string& timerPath)
{
    switch (HowLatencyTimerIsSet()) {
    case LatencyTimerSetting::DeviceManager:
        return "Lower it to 1 ms in Device Manager: Ports (COM & LPT) > the port > Properties > Port Settings > "
               "Advanced > Latency Timer (msec), then unplug and replug the adapter (the driver keeps it as "
               "LatencyTimer in " +
               timerPath + ")";
    case LatencyTimerSetting::SysfsFile:
        break;
    }
    return "Lower it to 1 ms: echo 1 | sudo tee " + timerPath +
           "\n  or for good with a udev rule: " + LatencyUdevRule();
}

std::string IdentityCodes(const DeviceIdentity& identity)
{
    // Roomy enough without a length check: even two full 32-bit values would take 49 characters
    // and the terminator.
    char codes[64];
    // The braces give %X the unsigned int it expects and refuse to compile if a code's type could
    // hold values that unsigned cannot.
    std::snprintf(codes, sizeof codes, "product code 0x%02X, firmware kind 0x%02X", unsigned{identity.productCode},
                  unsigned{identity.firmwareKind});
    return codes;
}

std::string OtherProductText(const std::string& portPath, const DeviceIdentity& identity)
{
    return "The device on " + portPath + " answered but is not an Orvalen repeater (" + IdentityCodes(identity) +
           "). Check that the right port is chosen.";
}

namespace {

using settingsfile::Fault;
using settingsfile::Finding;

std::string Quoted(const std::string& key)
{
    return "\"" + key + "\"";
}

std::string Can1NameChoices()
{
    std::string names;
    // The comma goes before each name but the first, which is known by the string still being
    // empty.
    for (const char* name : kTextCan1BpsList)
        names += std::string(names.empty() ? "" : ", ") + Quoted(name);
    return names;
}

// Comes last in FindingText, for faults within one userBps entry. Some texts name the whole entry
// through EntryPath, others the exact field through FieldPath.
std::string EntryFindingText(const Finding& finding)
{
    const std::string entry = settingsfile::EntryPath(finding);
    switch (finding.fault) {
    case Fault::EntryNotObject:
        return entry + " must be an object with \"set\", \"brp\", \"ts1\", \"ts2\"";
    case Fault::EntryUnknownKey:
        return entry + " has an unknown key " + Quoted(finding.member);
    case Fault::EntryFlagNotBool:
        return settingsfile::FieldPath(finding) + " must be true or false";
    case Fault::EntryFieldMissing:
        return entry + " is set but has no " + Quoted(finding.member);
    // Both figures arrive as text in the finding; nothing is calculated here.
    case Fault::EntryDerivedDisagrees:
        return settingsfile::FieldPath(finding) + " is " + finding.given + " but BRP, TS1 and TS2 give " +
               finding.expected + "; change brp, ts1 and ts2, the rest follows from them";
    default:
        break;
    }
    return {};
}

std::string UserBpsText(int64_t word)
{
    const auto setup = static_cast<UserBpsSetup>(word);
    // Word 0 marks an unused entry and is caught before the timing parts are shown, as they would
    // mean nothing.
    return word == 0 ? "empty"
                     : FormatBpsSetup(setup) + " (BRP " + std::to_string(BpsBrp(setup)) + ", TS1 " +
                           std::to_string(BpsTs1(setup)) + ", TS2 " + std::to_string(BpsTs2(setup)) + ", SJW code " +
                           std::to_string(BpsSjw(setup)) + ")";
}

std::string Can1Text(int64_t index)
{
    // Guards the list lookup below: an index outside the range, say -1, is shown as the bare
    // number with no name.
    const bool known = index >= 0 && index < kCan1BpsIndexCount;
    return std::to_string(index) + (known ? std::string(" (") + kTextCan1BpsList[index] + ")" : std::string());
}

// Adds a unit or meaning where the bare number would not explain itself: a TxTimeoutMs of 50
// becomes "50 ms", while the two buffer counts stay plain numbers.
std::string SettingText(settingsfile::Setting setting, int64_t value)
{
    using settingsfile::Setting;
    switch (setting) {
    case Setting::UserBps:
        return UserBpsText(value);
    case Setting::TxTimeoutMs:
        return std::to_string(value) + " ms";
    case Setting::UseDifferentBps:
        return value != 0 ? "1 (CAN1 at its own rate)" : "0 (CAN0's rate)";
    case Setting::Can1BpsIndex:
        return Can1Text(value);
    case Setting::TxMailboxCount:
    case Setting::RxBufferCount:
        break;
    }
    return std::to_string(value);
}

std::string ReadRefusalText(const std::string& path, const settingsfile::SettingsFileRefusal& refusal)
{
    using settingsfile::SettingsFileProblem;
    // A path of "-" stands for standard input, which needs words of its own because "the settings
    // file -" would puzzle the user.
    const bool standardInput = path == "-";
    const std::string named = "the settings file " + path;
    switch (refusal.problem) {
    case SettingsFileProblem::Unreadable:
        if (standardInput)
            return "Cannot read the settings file from standard input.";
        // The system's reason is added after a colon only if one was recorded; otherwise the
        // sentence simply ends.
        return "Cannot read " + named + (refusal.cause ? ": " + utf8file::ErrorText(refusal.cause) : std::string()) +
               ".";
    case SettingsFileProblem::Directory:
        return "Cannot read " + named + ": it is a directory.";
    case SettingsFileProblem::NotRegularFile:
        return "Cannot read " + named + ": it is not a regular file (give a file, or - for standard input).";
    case SettingsFileProblem::TooLarge:
        // The cap is divided down to whole KiB: one of 65536 bytes would read as 64 KiB.
        return (standardInput ? std::string("The settings file on standard input") : "The settings file " + path) +
               " is larger than " + std::to_string(settingsfile::kSettingsFileCap / 1024) + " KiB.";
    default:
        break;
    }
    return {};
}

} // namespace

// Most results are clauses without a full stop, for the caller to finish; Can1EntryEmpty is the
// exception and comes as whole sentences.
std::string FindingText(const Finding& finding)
{
    const std::string path = settingsfile::FieldPath(finding);
    switch (finding.fault) {
    case Fault::NotAnObject:
        return "the settings must be one JSON object";
    case Fault::UnknownKey:
        return "unknown key " + Quoted(finding.key);
    case Fault::MissingKey:
        return "missing key " + Quoted(finding.key);
    case Fault::MissingEitherKey:
        return "missing key " + Quoted(finding.key) + " (or " + Quoted(finding.otherKey) + ")";
    case Fault::NotSixWords:
        return finding.key + " must be an array of six numbers";
    case Fault::NotSixEntries:
        return finding.key + " must be an array of six entries";
    case Fault::OutOfRange:
        return path + " must be a whole number from 0 to " + std::to_string(finding.limit);
    case Fault::UnusableWord:
        // finding.entry counts from 0 and the name takes a number from 1, so entry 2 is passed as
        // 3.
        return path + " (" + settingsfile::UserBpsName(finding.entry + 1) + ") " +
               settingsfile::HexWord(finding.value) +
               " is not a usable bit timing: give 0 for an empty entry, or a word with bit 31 set whose BRP, TS1 "
               "and TS2 (TS1 above TS2) give 10 to 1000 kbit/s";
    // The same timing was given in two forms that differ. Both words are shown in hex with their
    // place in the file, and one entry index serves both.
    case Fault::WordsDisagree:
        return path + " " + settingsfile::HexWord(finding.value) + " and " + finding.otherKey + "[" +
               std::to_string(finding.entry) + "] (" + settingsfile::HexWord(finding.other) +
               ") disagree; edit one of them and remove the other";
    case Fault::UnknownCan1Name:
        return finding.key + " must be one of " + Can1NameChoices();
    case Fault::Can1FormsDisagree:
        return finding.key + " " + std::to_string(finding.value) + " and " + finding.otherKey + " " + finding.given +
               " disagree; edit one of them and remove the other";
    case Fault::Can1EntryEmpty:
        return "CAN1 is set to run on " + settingsfile::UserBpsName(finding.entry + 1) +
               ", but that entry is empty. Fill userBps[" + std::to_string(finding.entry) + "] or choose another " +
               finding.key + ".";
    // Faults not listed above go on to EntryFindingText. A new Fault needs a case in one of the
    // two functions, or its text will be empty.
    default:
        break;
    }
    return EntryFindingText(finding);
}

// Takes None and the problems of content itself; those of reading the file go to ReadRefusalText.
std::string SettingsFileRefusalText(const std::string& path, const settingsfile::SettingsFileRefusal& refusal)
{
    using settingsfile::SettingsFileProblem;
    switch (refusal.problem) {
    case SettingsFileProblem::None:
        return {};
    case SettingsFileProblem::NotJson:
        return "The settings file " + path +
               " is not valid JSON. Start from the output of 'orvalenctl --json settings read'.";
    // A refusal of this kind must carry its finding, which is dereferenced here without a check.
    case SettingsFileProblem::Unusable:
        // The empty CAN1 entry is a sentence of its own, naming what to fill.
        if (refusal.finding->fault == Fault::Can1EntryEmpty)
            return FindingText(*refusal.finding);
        return "The settings file " + path + " cannot be used: " + FindingText(*refusal.finding) + ".";
    default:
        break;
    }
    return ReadRefusalText(path, refusal);
}

// With 300 given and 255 sent, the note reads "300 is sent as 255" after the setting's key.
std::string ClampNote(const settingsfile::SettingsClamp& clamp)
{
    return std::string(settingsfile::KeyOf(clamp.setting)) + ": " + std::to_string(clamp.given) + " is sent as " +
           std::to_string(clamp.sent) + ", the value the repeater takes.";
}

// Both sides go through SettingText with the same setting, so they compare like for like:
// "repeater 1 (CAN1 at its own rate), file 0 (CAN0's rate)".
std::string DifferenceLine(const settingsfile::SettingsDifference& difference)
{
    return settingsfile::FieldOf(difference) + ": repeater " + SettingText(difference.setting, difference.repeater) +
           ", file " + SettingText(difference.setting, difference.file);
}

} // namespace orvalenctl
