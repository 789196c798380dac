// The USB adapter's latency timer as the driver keeps it in the registry, read
// from a tree of the test's own under HKEY_CURRENT_USER laid out as Windows
// lays out HKLM\SYSTEM\CurrentControlSet\Enum.
#include <gtest/gtest.h>

#include <string>
#include <windows.h>

#include "link/usb_latency.h"
#include "link/win32/latency_timer_registry.h"
#include "link/win32/port_discovery_win32.h"

namespace {

// Builds a private copy of the device tree in the registry, fills it with good and malformed
// LatencyTimer values, and checks what the reading functions make of each. The fixture holds the
// tree description that its helpers write under and that the reads are then given, so both sides
// look in the same place. Keys must be added before the read that expects them. The last test
// works without the fixture and asks about a port by name instead.
class LatencyTimerRegistry : public ::testing::Test {
protected:
    LatencyTimerRegistry()
    {
        tree_.root = HKEY_CURRENT_USER;
        tree_.rootName = "HKEY_CURRENT_USER";
        // The process id keeps two runs at the same time out of each other's keys.
        tree_.enumPath = "Software\\Orvalen tests " + std::to_string(GetCurrentProcessId()) + "\\Enum";
    }
    ~LatencyTimerRegistry() override
    {
        // Deletes the parent of Enum, one level above enumPath, so no empty key stays behind. The
        // result is ignored because a test that added no key has nothing to delete.
        RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\Orvalen tests " + std::to_string(GetCurrentProcessId())).c_str());
    }

    // The key `path` below the tree, with `value` as LatencyTimer when given
    // a type.
    void AddKey(const std::string& path, DWORD type = REG_NONE, const void* data = nullptr, DWORD size = 0)
    {
        HKEY key = nullptr;
        // Creates the missing keys along the path too, so callers need not add parents first. A
        // failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(RegCreateKeyExA(tree_.root, (tree_.enumPath + "\\" + path).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS)
            << path;
        // REG_NONE stands for no value at all: the key is made and left empty.
        if (type != REG_NONE) {
            EXPECT_EQ(RegSetValueExA(key, "LatencyTimer", 0, type, static_cast<const BYTE*>(data), size),
                      ERROR_SUCCESS);
        }
        RegCloseKey(key);
    }
    void AddTimer(const std::string& instanceId, DWORD ms)
    {
        AddKey(instanceId + "\\Device Parameters", REG_DWORD, &ms, sizeof ms);
    }

    DeviceRegistryTree tree_;
};

TEST_F(LatencyTimerRegistry, TheKeyIsTheDevicesParametersBelowEnum)
{
    const DeviceRegistryTree system;
    EXPECT_EQ(LatencyTimerKeyPath("FTDIBUS\\VID_0403+PID_6001+A10K3JQBA\\0000", system),
              "SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS\\VID_0403+PID_6001+A10K3JQBA\\0000\\Device Parameters");
    EXPECT_EQ(LatencyTimerKeyName("FTDIBUS\\VID_0403+PID_6001+A10K3JQBA\\0000", system),
              "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS\\VID_0403+PID_6001+A10K3JQBA\\0000\\"
              "Device Parameters");
    // Without an instance id there is no device key, so the result is empty rather than a path
    // with a gap in it.
    EXPECT_EQ(LatencyTimerKeyPath("", system), "");
    EXPECT_EQ(LatencyTimerKeyName("", system), "");
}

TEST_F(LatencyTimerRegistry, ADwordIsTheTimerAndAnythingElseIsUnknown)
{
    const char text[] = "16";
    // The same four bytes as a DWORD of 16 in little-endian order, so only the type REG_BINARY
    // sets this case apart.
    const BYTE bytes[] = {16, 0, 0, 0};
    // Two bytes stored as REG_DWORD: the type is right, the size is not.
    const WORD shortDword = 16;
    // Too large for an int; a plain conversion would give -1.
    const DWORD huge = 0xFFFFFFFF;
    AddTimer("FTDIBUS\\VID_0403+PID_6001+DEFAULT\\0000", 16);
    AddTimer("FTDIBUS\\VID_0403+PID_6001+LOWERED\\0000", 1);
    AddTimer("FTDIBUS\\VID_0403+PID_6015+ZERO\\0000", 0);
    AddKey("FTDIBUS\\VID_0403+PID_6001+NOVALUE\\0000\\Device Parameters");
    // This device has a key but no Device Parameters below it; NOKEY in the table below is never
    // created.
    AddKey("USB\\VID_067B&PID_2303\\NOPARAMETERS");
    AddKey("FTDIBUS\\VID_0403+PID_6001+TEXT\\0000\\Device Parameters", REG_SZ, text, sizeof text);
    AddKey("FTDIBUS\\VID_0403+PID_6001+BINARY\\0000\\Device Parameters", REG_BINARY, bytes, sizeof bytes);
    AddKey("FTDIBUS\\VID_0403+PID_6001+SHORT\\0000\\Device Parameters", REG_DWORD, &shortDword, sizeof shortDword);
    AddKey("FTDIBUS\\VID_0403+PID_6001+HUGE\\0000\\Device Parameters", REG_DWORD, &huge, sizeof huge);

    struct Case {
        const char* instanceId;
        int timer;
    };
    // Zero is expected back as a reading of 0, distinct from unknown.
    for (const Case c : {
             Case{"FTDIBUS\\VID_0403+PID_6001+DEFAULT\\0000", 16},
             Case{"FTDIBUS\\VID_0403+PID_6001+LOWERED\\0000", 1},
             Case{"FTDIBUS\\VID_0403+PID_6015+ZERO\\0000", 0},
             Case{"FTDIBUS\\VID_0403+PID_6001+NOVALUE\\0000", kLatencyTimerUnknown},
             Case{"USB\\VID_067B&PID_2303\\NOPARAMETERS", kLatencyTimerUnknown},
             Case{"USB\\VID_10C4&PID_EA60\\NOKEY", kLatencyTimerUnknown},
             Case{"FTDIBUS\\VID_0403+PID_6001+TEXT\\0000", kLatencyTimerUnknown},
             Case{"FTDIBUS\\VID_0403+PID_6001+BINARY\\0000", kLatencyTimerUnknown},
             Case{"FTDIBUS\\VID_0403+PID_6001+SHORT\\0000", kLatencyTimerUnknown},
             Case{"FTDIBUS\\VID_0403+PID_6001+HUGE\\0000", kLatencyTimerUnknown},
             Case{"", kLatencyTimerUnknown},
         })
        EXPECT_EQ(ReadDeviceLatencyTimer(c.instanceId, tree_), c.timer) << c.instanceId;
}

// Wine's COM ports are links to pseudo-terminals, without a device record.
TEST(PortLatencyTimer, APortWithoutADeviceRecordHasNone)
{
    EXPECT_EQ(PortInstanceId("COM250"), "");
    EXPECT_EQ(ReadLatencyTimer("COM250"), kLatencyTimerUnknown);
    EXPECT_EQ(LatencyTimerPath("COM250"), "");
    EXPECT_EQ(HowLatencyTimerIsSet(), LatencyTimerSetting::DeviceManager);
}

} // namespace
