#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "link/flash_commands.h"
#include "link/settings_commands.h"
#include "link/status_commands.h"

// The repeater as its firmware sees the world: request frames in, answer
// frames out. No I/O and no threads; the host decides when bytes move.
namespace sim {

enum class Firmware { Application, Boot };

// Silence and HangUp stand for a request lost on its way in, RefusalStatus
// for one the firmware turns down (answers without a status byte go out
// unchanged): the device does nothing. The other kinds damage the answer on
// its way out, after the device has acted.
enum class FaultKind {
    Silence,
    ShortAnswer,
    BadCrc,
    WrongAddress,
    WrongFunction,
    WrongSubCode,
    RefusalStatus,
    ExtraBytes,
    LateAnswer,
    NoiseBefore,
    HangUp,
    AlteredData, // a sound answer whose data no longer say what the device holds
};

struct FaultRule {
    uint8_t functionCode = 0; // which command it hits
    int subCode = -1;         // for 0x15: which sub-code; -1 = any
    FaultKind kind = FaultKind::Silence;
    uint32_t skip = 0;  // let this many matching requests pass normally first
    uint32_t count = 1; // occurrences; 0 = every matching request from then on
    // LateAnswer: delay ms; RefusalStatus: status byte (0 -> 1);
    // ShortAnswer: bytes cut (0 -> 1); ExtraBytes/NoiseBefore: byte count (0 -> 3);
    // AlteredData: which data byte is inverted, counted from the first after
    // the header (past the last -> the last)
    uint32_t param = 0;
};

struct DeviceConfig {
    uint8_t productCode = 0xC1;
    uint8_t appMajor = 2, appMinor = 5;
    uint8_t bootMajor = 1, bootMinor = 3;
    Firmware startIn = Firmware::Application;
    uint32_t restartMs = 300;      // silent while switching firmware (host pauses 2000 ms)
    int firmwareKindOverride = -1; // >=0: identification reports this firmwareKind byte instead
};

// Status bytes the simulated firmware answers with. Only 0 means done; the
// host gives the others no meaning, they merely help a reader of a trace.
inline constexpr uint8_t kStatusDone = 0x00;
inline constexpr uint8_t kStatusOutOfOrder = 0x01;   // step sent before the one it depends on
inline constexpr uint8_t kStatusBadArgument = 0x02;  // length or address outside what the step allows
inline constexpr uint8_t kStatusCrcMismatch = 0x03;  // block or image CRC does not match the bytes
inline constexpr uint8_t kStatusNotErased = 0x04;    // flash already programmed since the last erase
inline constexpr uint8_t kStatusWrongFirmware = 0x05; // boot-loader step sent to the application

// Flash pages are erased whole, so an erase reaches up to the next page end.
inline constexpr uint32_t kFlashPageSize = 2048;
inline constexpr uint32_t kFlashAreaSize = kFlashApplicationLimit + 1 - kFlashApplicationStart;

// What the device does with one complete request.
struct Reply {
    std::vector<uint8_t> bytes; // answer as it goes on the wire (may be empty)
    uint32_t delayMs = 0;       // wait this long before sending
    bool hangUp = false;        // drop the line instead of answering
    std::optional<Firmware> restartInto; // after sending: silent for restartMs, then run this
    uint32_t restartMs = 0;
};

// What the bytes heard so far hold at their front.
enum class RequestCut {
    NeedMore, // a request has begun but is not complete
    Garbage,  // no request starts like this, or its CRC is wrong
    Frame,    // one whole sound request, now moved out of the heard bytes
};

// Takes the first request off the front of `heard` into `frame`; on NeedMore
// and Garbage `heard` stays as it was, and the host decides what to drop.
RequestCut CutRequest(std::vector<uint8_t>& heard, std::vector<uint8_t>& frame);

class RepeaterModel {
public:
    explicit RepeaterModel(const DeviceConfig& config = DeviceConfig{});

    DeviceConfig& Config();
    const DeviceConfig& Config() const;
    Firmware Running() const;
    void SetRunning(Firmware f);

    SettingsBlock Settings() const;
    void SetSettings(const SettingsBlock& b);
    // Grows with every accepted WriteSettings, so a host can tell when to save.
    uint32_t SettingsWriteCount() const;
    StatusCounters Counters() const;
    void SetCounters(const StatusCounters& c);

    // First `length` bytes of the application area as programmed (0xFF where erased).
    std::vector<uint8_t> FlashImage(uint32_t length) const;
    // Image length of the last accepted FinishAndRunApp; 0 if none.
    uint32_t LastFinishedImageLength() const;
    // Addresses of accepted WriteFlashBlock since the last accepted erase, in order.
    std::vector<uint32_t> WrittenBlockAddresses() const;
    uint32_t CanResetCount() const;
    // True from an accepted erase until the next restart.
    bool Erased() const;

    void AddFault(const FaultRule& rule);
    void ClearFaults();

    // Whole request length for a frame starting with `head`: 0 while more bytes
    // are needed to tell, -1 when no request of this device starts like this.
    static int RequestLength(const uint8_t* head, size_t available);

    // Acts on one complete request whose CRC has been checked; faults applied.
    Reply Handle(const std::vector<uint8_t>& request);

    // The restart announced by a Reply has ended: `into` runs from now on.
    void FinishRestart(Firmware into);

private:
    struct ActiveFault {
        FaultRule rule;
        uint32_t seen = 0;
        uint32_t applied = 0;
    };

    std::vector<uint8_t> Execute(const std::vector<uint8_t>& request, Reply& reply);
    std::vector<uint8_t> ExecuteFlashStep(const std::vector<uint8_t>& request, Reply& reply);
    std::vector<uint8_t> Identification() const;
    std::vector<uint8_t> StatusAnswer();
    uint8_t WriteSettings(const uint8_t* block);
    uint8_t ResetCan();
    uint8_t EnterBoot(Reply& reply);
    uint8_t Prepare();
    uint8_t Erase(const uint8_t* payload);
    uint8_t StorePacket(const uint8_t* payload);
    uint8_t ProgramBlock(const uint8_t* payload);
    uint8_t Finish(const uint8_t* payload, Reply& reply);
    void ForgetBootLoaderSession();
    std::optional<FaultRule> TakeFault(uint8_t functionCode, int subCode);

    DeviceConfig config_;
    Firmware running_;
    SettingsBlock settings_;
    uint32_t settingsWrites_ = 0;
    StatusCounters counters_;
    uint32_t canResets_ = 0;

    std::vector<uint8_t> flash_;
    std::vector<bool> programmed_;
    bool prepared_ = false;
    bool erased_ = false;
    uint32_t erasedLength_ = 0;
    std::vector<uint8_t> blockBuffer_;
    std::vector<bool> blockFilled_;
    uint32_t lastFinishedLength_ = 0;
    std::vector<uint32_t> writtenBlocks_;

    std::vector<ActiveFault> faults_;
};

} // namespace sim
