#pragma once

class ScriptedPeer;

// What an open scripted line holds: the peer object at its far end, nullptr
// while closed.
struct PortHandle {
    ScriptedPeer* peer = nullptr;
    bool IsOpen() const { return peer != nullptr; }
};
