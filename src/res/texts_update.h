#pragma once
#include "res/translatable.h"

// Texts of the firmware update (UTF-8).

// Image file loading, one per load outcome other than success.
inline constexpr const char* kTextImageOpenFailed =
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: 지정한 Firmware S/W File을 읽는데 실패했습니다");
inline constexpr const char* kTextImageEmpty =
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: 지정한 Firmware S/W File에 유효한 데이터가 없습니다");
inline constexpr const char* kTextImageTooLarge =
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: 지정한 Firmware S/W File 용량이 App S/W 최대 크기을 초과 합니다");
inline constexpr const char* kTextImageTooSmall =
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: 지정한 Firmware S/W File 용량이 App S/W 최소 크기 미만 입니다");
inline constexpr const char* kTextImageReadShort =
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: 지정한 Firmware S/W File에서 이미지 데이터를 복사하는데 실패했습니다");
inline constexpr const char* kTextImageBadFormat =
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: 지정한 Firmware S/W File은 지원하는 파일 포맷이 아닙니다");

// Beside a refused image (its size or its format): what an image must be, as
// the message line's tooltip and screen-reader description.
inline constexpr const char* kTextImageRequirement = QT_TRANSLATE_NOOP(
    "Orvalen",
    "Firmware 이미지는 Flash 0x08004000 번지부터 들어갈 raw binary 파일(16385~239616 바이트, 첫 32비트 "
    "워드(little endian)는 RAM을 가리키는 초기 스택 포인터(0x20000000~0x2001FFFF), 둘째 워드는 이미지 안을 "
    "가리키는 Reset Handler)이거나, 모든 데이터가 0x08004000~0x0803E7FF 안에 놓이는 Intel HEX, S-record 또는 "
    "ARM ELF 파일이어야 합니다.");

// Refusals beyond the raw image's own: a toolchain's image placed outside the
// application region, and an image whose reset handler is not inside it.
inline constexpr const char* kTextImageMisplaced =
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: 지정한 Firmware S/W File에 App S/W 영역 밖의 데이터가 있습니다");
inline constexpr const char* kTextImageBadResetHandler =
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: 지정한 Firmware S/W File의 Reset Handler가 이미지 안을 가리키지 않습니다");

// Where a toolchain's image file is broken, beside the refusal: %1 the
// format's name, %2 the line or program header, %3 what is wrong there.
inline constexpr const char* kTextImageFaultLineFormat = QT_TRANSLATE_NOOP("Orvalen", "%1 파일 %2번째 줄: %3");
inline constexpr const char* kTextImageFaultSegmentFormat =
    QT_TRANSLATE_NOOP("Orvalen", "%1 파일 프로그램 헤더 %2: %3");
inline constexpr const char* kTextImageFaultFileFormat = QT_TRANSLATE_NOOP("Orvalen", "%1 파일: %2");
// %1 the flash address concerned, eight hex digits.
inline constexpr const char* kTextImageFaultAddressFormat = QT_TRANSLATE_NOOP("Orvalen", "%1 (주소 0x%2)");

inline constexpr const char* kTextImageFaultBadCharacter =
    QT_TRANSLATE_NOOP("Orvalen", "레코드에 들어갈 수 없는 문자가 있습니다");
inline constexpr const char* kTextImageFaultBadRecordLength =
    QT_TRANSLATE_NOOP("Orvalen", "레코드 길이 필드가 레코드와 맞지 않습니다");
inline constexpr const char* kTextImageFaultBadChecksum =
    QT_TRANSLATE_NOOP("Orvalen", "레코드의 체크섬이 맞지 않습니다");
inline constexpr const char* kTextImageFaultUnknownRecordType =
    QT_TRANSLATE_NOOP("Orvalen", "이 형식에 없는 레코드 종류입니다");
inline constexpr const char* kTextImageFaultTruncated =
    QT_TRANSLATE_NOOP("Orvalen", "파일이 중간에 끝납니다 (레코드나 세그먼트 안에서, 또는 끝 레코드 전에 잘림)");
inline constexpr const char* kTextImageFaultNotArmElf =
    QT_TRANSLATE_NOOP("Orvalen", "32비트 little endian ARM ELF 파일이 아닙니다");
inline constexpr const char* kTextImageFaultBadElfHeader =
    QT_TRANSLATE_NOOP("Orvalen", "프로그램 헤더 테이블이 파일 안에 들어 있지 않습니다");
inline constexpr const char* kTextImageFaultNoData = QT_TRANSLATE_NOOP("Orvalen", "기록할 데이터가 없습니다");
inline constexpr const char* kTextImageFaultOutsideRegion =
    QT_TRANSLATE_NOOP("Orvalen", "App S/W 영역(0x08004000~0x0803E7FF) 밖의 데이터입니다");
inline constexpr const char* kTextImageFaultOverlap =
    QT_TRANSLATE_NOOP("Orvalen", "같은 주소에 데이터가 두 번 있습니다 (겹치는 레코드나 세그먼트)");
inline constexpr const char* kTextImageFaultResetHandler = QT_TRANSLATE_NOOP(
    "Orvalen", "Reset Handler(벡터 테이블의 둘째 워드)가 이미지 안의 Thumb 주소가 아닙니다. 다른 번지(보통 "
               "0x08000000)용으로 링크된 이미지입니다: 링커 스크립트의 Flash 시작 주소를 0x08004000으로 바꾸어 다시 "
               "빌드하십시오");

// What an update will write, shown when the file is chosen: %1 the format,
// %2 the image's bytes, %3 and %4 its first and last flash address (eight
// hex digits), %5 its CRC (four hex digits).
inline constexpr const char* kTextImageSummaryFormat =
    QT_TRANSLATE_NOOP("Orvalen", "%1, %2 바이트, Flash 0x%3~0x%4, CRC 0x%5");
// Format names are technical terms, the same in every language.
inline constexpr const char* kTextImageFormatRaw = "raw binary";
inline constexpr const char* kTextImageFormatIntelHex = "Intel HEX";
inline constexpr const char* kTextImageFormatSRecord = "S-record";
inline constexpr const char* kTextImageFormatElf = "ELF";
// Offered after the binary filter in the file dialog.
inline constexpr const char* kTextBrowseFirmwareFilter =
    QT_TRANSLATE_NOOP("Orvalen", "Firmware 이미지 (*.bin *.hex *.ihex *.srec *.s19 *.s28 *.s37 *.mot *.elf *.axf)");
inline constexpr const char* kTextBrowseAllFilter = QT_TRANSLATE_NOOP("Orvalen", "모든 파일 (*)");

// Beside the success line: %1 the image's bytes, %2 its CRC (4 hex digits,
// checked by the repeater), %3 the seconds the update took, %4 bytes per second.
inline constexpr const char* kTextUpdateSummaryFormat =
    QT_TRANSLATE_NOOP("Orvalen", "이미지 %1 바이트, CRC 0x%2 (장치에서 확인), %3초, 초당 %4 바이트");

// Main window, around the update.
inline constexpr const char* kTextChooseImage =
    QT_TRANSLATE_NOOP("Orvalen", "[INFO]: Update할 Firmware S/W Image 파일을 지정하시길 바랍니다");
inline constexpr const char* kTextUpdateInProgress =
    QT_TRANSLATE_NOOP("Orvalen", "[INFO]: Firmware S/W Update 진행 중...");
inline constexpr const char* kTextUpdateFailedUnknown =
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: Firmware S/W Update 실패 ???");
inline constexpr const char* kTextUpdateFailedFormat = QT_TRANSLATE_NOOP("Orvalen", "Firmware S/W Update 실패 - %s");
inline constexpr const char* kTextBrowseFilter = QT_TRANSLATE_NOOP("Orvalen", "Binary Files (*.bin)");

// Progress dialog.
inline constexpr const char* kTextDownloadTitle = QT_TRANSLATE_NOOP("Orvalen", "Firmware S/W Update 진행 상황");
inline constexpr const char* kTextFlashPercentFormat = QT_TRANSLATE_NOOP("Orvalen", "Flash Updating : %d %%");

// The texts the update sequence shows, one set per language. The desktop
// program shows the Korean set; orvalenctl prints the English one.
struct UpdateTexts {
    const char* checkRunning;
    const char* checkRunningFailed;
    const char* callBoot;
    const char* callBootFailed;
    const char* checkBoot;
    const char* checkBootFailed;
    const char* prepare;
    const char* prepareFailed;
    const char* erase;
    const char* eraseFailed;
    const char* flashing;
    const char* flashingFailed;
    const char* finish;
    const char* finishFailed;
    const char* checkApp;
    const char* checkAppFailed;
    const char* succeeded;
    const char* workerNotStarted;
};

inline constexpr UpdateTexts kUpdateTextsKorean{
    QT_TRANSLATE_NOOP("Orvalen", "[INFO]: Firmware S/W 동작 상태 체크 중 ..."),
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: Firmware S/W 동작 상태 체크 중 에러 발생"),
    QT_TRANSLATE_NOOP("Orvalen", "[INFO]: Boot S/W 실행 호출 중 ..."),
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: Boot S/W 실행 호출 동작 중 에러 발생"),
    QT_TRANSLATE_NOOP("Orvalen", "[INFO]: Boot S/W 실행 여부 체크 중 ..."),
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: Boot S/W 호출 실행에 실패했습니다"),
    QT_TRANSLATE_NOOP("Orvalen", "[INFO]: Flash Update 준비 중 ..."),
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: Flash Update 준비 동작 중 에러 발생"),
    QT_TRANSLATE_NOOP("Orvalen", "[INFO]: Flash Erasing 동작 중 ..."),
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: Flash Erasing 동작 중 에러 발생"),
    QT_TRANSLATE_NOOP("Orvalen", "[INFO]: Flash Update 동작 중 ..."),
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: Flash Updating 동작 중 에러 발생"),
    QT_TRANSLATE_NOOP("Orvalen", "[INFO]: Firmware Update 완료 및 App S/W 호출 중 ..."),
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: Firmware Update 완료 및 App S/W 호출 중 에러 발생"),
    QT_TRANSLATE_NOOP("Orvalen", "[INFO]: App S/W Update 정상 완료 체크 중 ..."),
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: Update한 App S/W 실행에 실패했습니다"),
    QT_TRANSLATE_NOOP("Orvalen", "[INFO]: Firmware S/W Update 성공 !!!"),
    QT_TRANSLATE_NOOP("Orvalen", "[ERROR]: Firmware S/W Update 작업을 시작하지 못했습니다"),
};

inline constexpr UpdateTexts kUpdateTextsEnglish{
    "Checking the running firmware",
    "Checking the running firmware failed",
    "Calling the boot firmware",
    "Calling the boot firmware failed",
    "Checking that the boot firmware runs",
    "The boot firmware does not run",
    "Preparing the flash update",
    "Preparing the flash update failed",
    "Erasing the flash",
    "Erasing the flash failed",
    "Writing the flash",
    "Writing the flash failed",
    "Finishing the update and starting the application",
    "Finishing the update and starting the application failed",
    "Checking that the new application runs",
    "The updated application does not run",
    "Firmware update succeeded",
    "The update worker could not be started",
};
