// The boot firmware's flash steps, driven by the real flash command routines:
// a whole update, and every step the device refuses.
#include <functional>
#include <random>

#include "link/crc16_modbus.h"
#include "link/flash_commands.h"
#include "link/identification.h"
#include "link/protocol.h"
#include "support/repeater_on_port.h"

namespace {

using testsupport::DeviceOnPort;
using testsupport::QuickDevice;

// Seeding with the length makes the bytes repeatable: two calls with the same length give the same
// image, so a failure can be reproduced.
std::vector<uint8_t> MakeImage(uint32_t length)
{
    std::mt19937 random(length);
    std::vector<uint8_t> image(length);
    for (uint8_t& byte : image)
        byte = static_cast<uint8_t>(random());
    return image;
}

// The CRC covers only `length` bytes starting at `offset`. Nothing checks the range here, so the
// caller must keep offset + length within the image.
uint16_t BlockCrc(const std::vector<uint8_t>& image, uint32_t offset, uint16_t length)
{
    return Crc16Modbus(length, image.data() + offset);
}

// The host's side of the flash steps; every exchange itself must succeed, the
// device's verdict is in the returned reply.
class Flasher {
public:
    // Only a reference to the port is kept, so the port must outlive the Flasher. In these tests
    // it belongs to the fixture.
    explicit Flasher(CSerialPort& port) : port_(port) {}

    FlashReply Prepare() { return Check(0x20, PrepareFlashUpdate(port_, reply_)); }
    FlashReply Erase(uint32_t imageLength) { return Check(0x30, EraseFlash(port_, imageLength, reply_)); }

    // Sends one block's worth of data in packets of at most kFlashPacketSize bytes and stops at
    // the first one refused. The returned reply is that refusal or the last packet's answer. With
    // a length of 0 nothing is sent and a default FlashReply comes back.
    FlashReply Packets(const std::vector<uint8_t>& image, uint32_t offset, uint16_t length)
    {
        FlashReply last;
        for (uint32_t sent = 0; sent < length; sent += kFlashPacketSize) {
            const auto count = static_cast<uint8_t>(std::min<uint32_t>(kFlashPacketSize, length - sent));
            // The index counts from 0 again in each call, so it numbers packets within a block and
            // not within the image. It has to fit in 8 bits, which limits the length one call may
            // carry.
            const auto index = static_cast<uint8_t>(sent / kFlashPacketSize);
            last = Check(0x40, SendFlashPacket(port_, index, count, image.data() + offset + sent, reply_));
            if (last.replyStatus != 0)
                break;
        }
        return last;
    }

    // Asks the device to write the packets sent before. Callers give an offset into the image,
    // while the device is told the address counted from kFlashApplicationStart.
    FlashReply Block(uint32_t offset, uint16_t length, uint16_t crc)
    {
        return Check(0x50, WriteFlashBlock(port_, kFlashApplicationStart + offset, length, crc, reply_));
    }

    // Packets go first because the block command refers to data the device must already hold. If a
    // packet is refused, its reply is returned and the block command is never sent, so a non-zero
    // status can come from either step.
    FlashReply SendBlock(const std::vector<uint8_t>& image, uint32_t offset, uint16_t length)
    {
        const FlashReply packets = Packets(image, offset, length);
        if (packets.replyStatus != 0)
            return packets;
        return Block(offset, length, BlockCrc(image, offset, length));
    }

    // Walks the image in ascending block order and gives up at the first refusal, leaving the
    // blocks before it written. Prepare and Erase must have been done by the caller.
    bool WriteImage(const std::vector<uint8_t>& image)
    {
        const auto total = static_cast<uint32_t>(image.size());
        for (uint32_t offset = 0; offset < total; offset += kFlashBlockSize) {
            // The last block carries only what is left: a 16388-byte image ends with one of 4
            // bytes.
            const auto length = static_cast<uint16_t>(std::min<uint32_t>(kFlashBlockSize, total - offset));
            if (SendBlock(image, offset, length).replyStatus != 0)
                return false;
        }
        return true;
    }

    FlashReply Finish(uint32_t imageLength, uint16_t crc)
    {
        return Check(0xF0, FinishAndRunApp(port_, imageLength, crc, reply_));
    }

    FlashReply EnterBoot() { return Check(0x10, EnterBootLoader(port_, reply_)); }

private:
    // The exchange runs while the argument `result` is evaluated, so reply_ is already filled when
    // this body starts. The checks are EXPECTs, so a failed exchange is reported but the test goes
    // on with whatever reply_ holds.
    FlashReply Check(uint8_t subCode, CommandResult result)
    {
        EXPECT_EQ(result, CommandResult::Ok) << "sub-code " << int{subCode};
        EXPECT_EQ(reply_.echoCode, subCode);
        return reply_;
    }

    CSerialPort& port_;
    // Every step overwrites this one reply. The methods therefore return copies, which stay valid
    // after the next step.
    FlashReply reply_;
};

struct ImageCase {
    const char* name;
    uint32_t length;
};

// The smallest image ends in a 4-byte block; the larger one has a whole-image
// CRC over more bytes than a 16-bit count can name.
const ImageCase kImages[] = {
    {"Smallest", 16388},
    {"LongerThan64K", 70000},
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

class Update : public DeviceOnPort, public ::testing::WithParamInterface<ImageCase> {};

// Runs the steps in the order the device demands: enter boot, prepare, erase, write, finish.
// Afterwards it checks both what the host can see over the line and what the model recorded.
TEST_P(Update, ProgramsTheImageAndStartsIt)
{
    const std::vector<uint8_t> image = MakeImage(GetParam().length);
    const auto length = static_cast<uint32_t>(image.size());
    Flasher flash(port);

    EXPECT_EQ(flash.EnterBoot().replyStatus, 0);
    // The boot firmware has to be running before the next step, because the application firmware
    // refuses Prepare. An ASSERT stops the test here rather than letting each later step fail for
    // the same reason.
    ASSERT_TRUE(Runs(sim::Firmware::Boot));
    EXPECT_EQ(flash.Prepare().replyStatus, 0);
    EXPECT_EQ(flash.Erase(length).replyStatus, 0);
    ASSERT_TRUE(flash.WriteImage(image));
    // The long variant is needed for the 70000-byte case: a 16-bit count would wrap to 70000 -
    // 65536 = 4464 and cover only the start of the image.
    const uint16_t imageCrc =
        Crc16ModbusLong(length, image.data());
    EXPECT_EQ(flash.Finish(length, imageCrc).replyStatus, 0);
    ASSERT_TRUE(Runs(sim::Firmware::Application));

    DeviceIdentity identity;
    const CommandResult result = ReadIdentification(port, identity);
    EXPECT_EQ(ClassifyIdentity(result, identity), IdentityOutcome::Application);

    // The three values are taken as copies in a single WithModel call, so they can be compared
    // after it has returned.
    const auto [flashed, finished, blocks] = device.WithModel([&](sim::RepeaterModel& m) {
        return std::make_tuple(m.FlashImage(length), m.LastFinishedImageLength(), m.WrittenBlockAddresses());
    });
    EXPECT_EQ(flashed, image);
    EXPECT_EQ(finished, length);
    // The division rounds up, so the 4-byte tail of the 16388-byte image counts as a block of its
    // own.
    ASSERT_EQ(blocks.size(), (length + kFlashBlockSize - 1) / kFlashBlockSize);
    // The recorded addresses must rise by exactly one block size from the application start, which
    // rules out gaps, repeats and a changed order.
    for (size_t k = 0; k < blocks.size(); ++k)
        EXPECT_EQ(blocks[k], kFlashApplicationStart + kFlashBlockSize * k);
}

INSTANTIATE_TEST_SUITE_P(Sim, Update, ::testing::ValuesIn(kImages),
                         [](const auto& info) { return std::string(info.param.name); });

// Each case leads the device up to one step that it must refuse; the reply
// of that step is returned.
struct RefusalCase {
    const char* name;
    sim::Firmware startIn;
    // Only the last step's reply is returned. The replies of the steps leading up to it are
    // dropped, though Flasher still checks that each exchange went through.
    std::function<FlashReply(Flasher&, const std::vector<uint8_t>&)> run;
};

// Small enough for a 16-bit count, so the cases below can use Crc16Modbus for the whole image.
constexpr uint32_t kImageLength = 16388;

const RefusalCase kRefusals[] = {
    {"StepInTheApplicationFirmware", sim::Firmware::Application,
     [](Flasher& f, const auto&) { return f.Prepare(); }},
    {"EraseBeforePrepare", sim::Firmware::Boot, [](Flasher& f, const auto&) { return f.Erase(kImageLength); }},
    {"PacketBeforeErase", sim::Firmware::Boot,
     [](Flasher& f, const auto& image) {
         f.Prepare();
         return f.Packets(image, 0, 32);
     }},
    {"BlockBeforeErase", sim::Firmware::Boot,
     [](Flasher& f, const auto& image) {
         f.Prepare();
         return f.Block(0, kFlashBlockSize, BlockCrc(image, 0, kFlashBlockSize));
     }},
    {"BadBlockCrc", sim::Firmware::Boot,
     [](Flasher& f, const auto& image) {
         f.Prepare();
         f.Erase(kImageLength);
         f.Packets(image, 0, kFlashBlockSize);
         // Flipping the lowest bit guarantees a CRC that differs from the right one, whatever the
         // image contains.
         return f.Block(0, kFlashBlockSize, static_cast<uint16_t>(BlockCrc(image, 0, kFlashBlockSize) ^ 1));
     }},
    {"BlockWithMissingPackets", sim::Firmware::Boot,
     [](Flasher& f, const auto& image) {
         f.Prepare();
         f.Erase(kImageLength);
         // Leaves out the block's last packet, while the CRC below is the right one for the
         // complete block. The missing data is thus the only thing wrong.
         f.Packets(image, 0, kFlashBlockSize - kFlashPacketSize);
         return f.Block(0, kFlashBlockSize, BlockCrc(image, 0, kFlashBlockSize));
     }},
    {"BlockBeyondTheErasedLength", sim::Firmware::Boot,
     [](Flasher& f, const auto&) {
         f.Prepare();
         f.Erase(kImageLength);
         // The block starts at 16384 and is 8 bytes long, so it ends at 16392, 4 bytes past the
         // erased 16388. The longer image is made here so that the host does not read beyond its
         // own buffer.
         return f.SendBlock(MakeImage(kImageLength + 4), kImageLength - 4, 8);
     }},
    {"SameBlockTwice", sim::Firmware::Boot,
     [](Flasher& f, const auto& image) {
         f.Prepare();
         f.Erase(kImageLength);
         f.SendBlock(image, 0, kFlashBlockSize);
         // Both rounds send the same packets and the same correct CRC, so the refusal comes from
         // the block having been written already.
         return f.SendBlock(image, 0, kFlashBlockSize);
     }},
    {"FinishBeforeErase", sim::Firmware::Boot,
     [](Flasher& f, const auto& image) {
         f.Prepare();
         return f.Finish(kImageLength, Crc16Modbus(kImageLength, image.data()));
     }},
    {"BadImageCrc", sim::Firmware::Boot,
     [](Flasher& f, const auto& image) {
         f.Prepare();
         f.Erase(kImageLength);
         f.WriteImage(image);
         return f.Finish(kImageLength, static_cast<uint16_t>(Crc16Modbus(kImageLength, image.data()) ^ 1));
     }},
    {"FinishLongerThanErased", sim::Firmware::Boot,
     [](Flasher& f, const auto& image) {
         f.Prepare();
         f.Erase(kImageLength);
         f.WriteImage(image);
         // The CRC covers the 16388 bytes the image holds. Computing it over the claimed 16392
         // would read past the end of the vector.
         return f.Finish(kImageLength + 4, Crc16Modbus(kImageLength, image.data()));
     }},
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Refusal : public DeviceOnPort, public ::testing::WithParamInterface<RefusalCase> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can already
    // choose the firmware the device starts in.
    Refusal() : DeviceOnPort(QuickDevice(GetParam().startIn)) {}
};

TEST_P(Refusal, IsAnsweredWithANonZeroStatusAndNothingStarts)
{
    const std::vector<uint8_t> image = MakeImage(kImageLength);
    Flasher flash(port);
    const FlashReply reply = GetParam().run(flash, image);
    EXPECT_NE(reply.replyStatus, 0);

    DeviceIdentity identity;
    // A refusal must not leave the device deaf, so it has to answer an ordinary request before its
    // state is compared.
    ASSERT_EQ(ReadIdentification(port, identity), CommandResult::Ok);
    EXPECT_EQ(Running(), GetParam().startIn);
    EXPECT_EQ(device.WithModel([](sim::RepeaterModel& m) { return m.LastFinishedImageLength(); }), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sim, Refusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

using BootLoader = DeviceOnPort;

TEST_F(BootLoader, RefusedBlockLeavesTheFlashErased)
{
    device.WithModel([](sim::RepeaterModel& m) { m.SetRunning(sim::Firmware::Boot); });
    const std::vector<uint8_t> image = MakeImage(kImageLength);
    Flasher flash(port);
    flash.Prepare();
    flash.Erase(kImageLength);
    flash.Packets(image, 0, kFlashBlockSize);
    // Adding 1 always gives a different CRC, since 0xFFFF wraps to 0.
    EXPECT_NE(flash.Block(0, kFlashBlockSize, static_cast<uint16_t>(BlockCrc(image, 0, kFlashBlockSize) + 1)).replyStatus, 0);

    const auto [flashed, blocks] = device.WithModel(
        [](sim::RepeaterModel& m) { return std::make_pair(m.FlashImage(kFlashBlockSize), m.WrittenBlockAddresses()); });
    // Erased flash reads as 0xFF, so a single byte programmed from the refused block would show up
    // here.
    EXPECT_EQ(flashed, std::vector<uint8_t>(kFlashBlockSize, 0xFF));
    EXPECT_TRUE(blocks.empty());

    // The same block with its right CRC, from fresh packets, goes in.
    EXPECT_EQ(flash.SendBlock(image, 0, kFlashBlockSize).replyStatus, 0);
}

} // namespace
