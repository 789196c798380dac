#pragma once
#include "res/translatable.h"

// Why the serial port could not be opened, and how the USB adapter's latency
// timer slows the line (UTF-8). Shown as the informative text under the
// window's own messages; %s is the port, %s/%ld the program and its process.
inline constexpr const char* kTextPortCauseNotFound =
    QT_TRANSLATE_NOOP("Orvalen", "%s 포트가 없습니다. 어댑터가 연결되어 있는지 확인하십시오.");
inline constexpr const char* kTextPortCauseBusyBy = QT_TRANSLATE_NOOP(
    "Orvalen", "%s 포트를 다른 프로그램 %s (프로세스 %ld)가 사용 중입니다. 그 프로그램을 닫고 다시 시도하십시오.");
inline constexpr const char* kTextPortCauseBusy =
    QT_TRANSLATE_NOOP("Orvalen", "%s 포트를 다른 프로그램이 사용 중입니다. 그 프로그램을 닫고 다시 시도하십시오.");
inline constexpr const char* kTextPortCausePermission =
    QT_TRANSLATE_NOOP("Orvalen", "%s 포트를 열 권한이 없습니다. 사용자를 dialout 그룹에 추가한 뒤 다시 로그인하십시오 "
                                 "(sudo usermod -aG dialout $USER).");
inline constexpr const char* kTextPortCauseLoop =
    QT_TRANSLATE_NOOP("Orvalen", "%s 경로의 심볼릭 링크가 순환하거나 너무 깊게 중첩되어 있습니다. 장치 자체의 경로(예: "
                                 "/dev/ttyUSB0)를 지정하십시오.");
inline constexpr const char* kTextPortCauseTooLong = QT_TRANSLATE_NOOP(
    "Orvalen", "포트 경로가 시스템이 허용하는 길이보다 깁니다. 장치 자체의 경로(예: /dev/ttyUSB0)를 지정하십시오.");
inline constexpr const char* kTextPortCauseNotSerial =
    QT_TRANSLATE_NOOP("Orvalen", "%s 은(는) 시리얼 포트가 아닙니다. 포트 목록에서 시리얼 포트를 고르십시오.");
inline constexpr const char* kTextPortCauseOther =
    QT_TRANSLATE_NOOP("Orvalen", "%s 포트를 115200 bit/s 8N1로 설정할 수 없습니다. 시리얼 장치인지 확인하십시오.");

// The first line of the port list's tooltip for a port that a running
// orvalen-sim serves; %s is the name it was started with, or its process id.
inline constexpr const char* kTextVirtualRepeaterFormat = QT_TRANSLATE_NOOP("Orvalen", "Orvalen 가상 리피터, %s");

// The port list's tooltip names the USB adapter behind a port: maker and
// product, this line with its serial number (%s), its /dev/serial/by-id path.
inline constexpr const char* kTextPortTipSerialFormat = QT_TRANSLATE_NOOP("Orvalen", "일련번호: %s");

// The port list's tooltip line with the USB adapter's latency timer (%d ms).
inline constexpr const char* kTextPortTipLatencyFormat =
    QT_TRANSLATE_NOOP("Orvalen", "지연 타이머(latency timer): %d ms");

// %d is the timer in ms, %s the sysfs file, then the udev rule.
inline constexpr const char* kTextLatencyTimerSlow = QT_TRANSLATE_NOOP(
    "Orvalen", "[INFO]: USB 시리얼 어댑터의 지연 타이머(latency timer)가 %d ms여서 모든 응답이 그만큼 늦어집니다.");
inline constexpr const char* kTextLatencyTimerHowTo =
    QT_TRANSLATE_NOOP("Orvalen", "1 ms로 낮추려면: echo 1 | sudo tee %s\n항상 적용하려면 udev 규칙: %s");
// How to lower the timer on Windows, where the driver's setting lives in
// Device Manager; %s is the registry key that keeps it.
inline constexpr const char* kTextLatencyTimerHowToDeviceManager =
    QT_TRANSLATE_NOOP("Orvalen", "1 ms로 낮추려면: 장치 관리자 > 포트(COM & LPT) > 이 포트 > 속성 > 포트 설정 > 고급 > "
                                 "Latency Timer (msec)를 1로 바꾸고 어댑터를 다시 연결하십시오.\n"
                                 "드라이버는 이 값을 %s의 LatencyTimer에 둡니다.");

// A port that went away while the link was open (a USB adapter pulled out).
// The message line; %s is the port.
inline constexpr const char* kTextPortLostFormat =
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: %s 포트가 사라졌습니다. 어댑터를 다시 꽂으십시오");
// The same during a firmware update once the boot firmware was called: %s is
// the step the update was in.
inline constexpr const char* kTextPortLostInUpdateFormat = QT_TRANSLATE_NOOP(
    "Orvalen", "[ERROR]: F/W Update의 '%s' 단계에서 포트가 사라졌습니다. 리피터가 부트 펌웨어에서 기다리고 있을 수 "
               "있습니다. 어댑터를 다시 꽂은 뒤 포트를 열고 F/W Update를 다시 누르십시오");
// Added to the lost port's entry in the port list, and its tooltip.
inline constexpr const char* kTextPortGoneMark = QT_TRANSLATE_NOOP("Orvalen", "(사라짐)");
inline constexpr const char* kTextPortGoneTip =
    QT_TRANSLATE_NOOP("Orvalen", "이 포트는 사라졌습니다. 어댑터를 다시 꽂으십시오.");
// The same adapter is back; %s is the port it came back on.
inline constexpr const char* kTextPortReturnedFormat =
    QT_TRANSLATE_NOOP("Orvalen", "[INFO]: 어댑터가 %s 포트로 돌아왔습니다. Open을 누르면 다시 연결합니다");
// The context menu's entry that lets the window reopen a returned port by itself.
inline constexpr const char* kTextAutoReopenEntry = QT_TRANSLATE_NOOP("Orvalen", "돌아온 포트 자동으로 다시 열기");
