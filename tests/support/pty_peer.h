#pragma once
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "link/frame.h" // MakeFrame

// The far end of a pseudo-terminal, for talking to CSerialPort byte by byte:
// what the port sends can be read back, and any answer, sound or broken, can
// be sent to it.
class PtyPeer {
public:
    PtyPeer();
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    const std::string& Path() const { return path_; }
    void Write(const std::vector<uint8_t>& bytes);
    // Reads until `count` bytes have come or `timeoutMs` has passed.
    std::vector<uint8_t> Read(size_t count, int timeoutMs);
    // On a thread: waits for a request of `requestLength` bytes, keeps it,
    // then sends `answer` (nothing when empty).
    void AnswerNextRequest(size_t requestLength, std::vector<uint8_t> answer);
    // The request the answering thread saw; waits for that thread first.
    std::vector<uint8_t> TakeRequest();
    // Closes our side as a pulled adapter would.
    void HangUp();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    std::thread responder_;
    std::vector<uint8_t> request_;
};

// The frame with its last two bytes replaced by the CRC of the rest.
std::vector<uint8_t> Resealed(std::vector<uint8_t> frame);
