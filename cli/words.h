#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "link/protocol.h"
#include "link/serial_port.h"

// orvalenctl's English words for what the link reports and for the User BPS
// entries, each in every form its messages take: a sentence that says what to
// do, a phrase inside a longer line, a label. One place, so the forms keep
// saying the same thing.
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

// What to do about a lost port: "Plug the adapter back in and run the command again."
const char* PortLostAdvice();

// "User BPS 3" for the entry numbered 3 (counted from 1, as the window does).
std::string UserBpsName(std::size_t number);

} // namespace orvalenctl
