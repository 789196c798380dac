#pragma once
#include <string>

// Windows lets a program name no other program holding a communications
// device, and Wine lets a second opener in. So each of our programs claims a
// port it opens with a named record of its process id (a file mapping in the
// session's namespace, gone with the last handle, so a killed program leaves
// none behind), and a later opener reads who holds it.
struct PortHolder {
    long pid = 0;        // 0: the record named no live process
    std::string program; // the holder's file name, UTF-8; empty when unknown
};

// Claims port `name` (e.g. "COM5") into `claim`. False when a program of ours
// claimed it first; `holder` then names it. A record that cannot be made at
// all leaves `claim` empty and lets the open go on unguarded.
bool ClaimPort(const std::string& name, void*& claim, PortHolder& holder);
void ReleasePortClaim(void*& claim);
// Who claimed `name`, without claiming it.
PortHolder FindPortHolder(const std::string& name);
