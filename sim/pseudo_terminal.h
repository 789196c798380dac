#pragma once
#include <string>

#include "link/fd/unique_fd.h"

namespace sim {

// Both ends of one pseudo-terminal: the master that the device model talks
// through and a slave descriptor of our own, held open for the whole life of
// the terminal. Without that slave a master reads EIO whenever the host has
// closed its side, and the terminal settings would fall back to cooked mode
// on the host's next open. It also keeps an exclusive-use claim (TIOCEXCL)
// alive after the host closes, so a host must lift its claim before closing,
// as CSerialPort does.
class PseudoTerminal {
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool Open();
    void Close();
    bool IsOpen() const { return master_.IsValid(); }
    int Master() const { return master_.Get(); }
    const std::string& SlavePath() const { return slavePath_; }

private:
    UniqueFd master_;
    UniqueFd slave_;
    std::string slavePath_;
};

} // namespace sim
