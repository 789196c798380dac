#include "cli/words.h"

#include <sstream>

#include "link/frame.h"

namespace orvalenctl {

namespace {

// "orvalen-sim (process 4711)"; `unnamed` when the holder was not seen.
std::string HolderWords(const PortOpenInfo& info, const char* unnamed)
{
    if (info.holderPid == 0)
        return unnamed;
    return (info.holderProgram.empty() ? "another program" : info.holderProgram) + " (process " +
           std::to_string(info.holderPid) + ")";
}

std::string PortSetupWords()
{
    return std::to_string(kLinkBitRate) + " bit/s 8N1";
}

} // namespace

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
        return "Serial port path " + path.substr(0, 60) + (path.size() > 60 ? "..." : "") +
               " is longer than this system allows. Give the device's own path, e.g. /dev/ttyUSB0.";
    case PortOpenError::None:
    case PortOpenError::Other:
        break;
    }
    return "Serial port " + path + " could not be set to " + PortSetupWords() + ". Check that it is a serial device.";
}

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
    case PortOpenError::None:
    case PortOpenError::Other:
        break;
    }
    return "the port cannot be set to " + PortSetupWords();
}

std::string ExchangeSentence(CommandResult result, const std::string& path, uint32_t timeoutMs, std::string_view what)
{
    std::ostringstream text;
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
    case CommandResult::Ok:
    case CommandResult::BadArgument:
        text << "The exchange for " << what << " failed (result " << ResultCode(result) << ").";
        break;
    }
    return text.str();
}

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

std::string UserBpsName(std::size_t number)
{
    return "User BPS " + std::to_string(number);
}

} // namespace orvalenctl
