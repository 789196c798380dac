/*
 * Builds the texts shown for a firmware image: a summary of one that loaded, or the detail beside
 * a refusal. A refusal is first sorted by its code, then its fault is worded from the inside out:
 * what is wrong, the address if known, and the line or segment where the fault has one.
 */
#include "app/image_texts.h"

#include <QLocale>

#include "app/outcome_texts.h"
#include "widgets/ui_text.h"

namespace {

QString Address(uint32_t address)
{
    // Pads to eight upper-case digits without a prefix, so 0x1ABC gives 00001ABC.
    return QStringLiteral("%1").arg(address, 8, 16, QLatin1Char('0')).toUpper();
}

QString FormatName(ImageFormat format)
{
    return QString::fromUtf8(RowOf(kImageFormatNames, format).text);
}

// A header at fault names no record or segment.
bool NamesItsPlace(const ImageLoadResult& loaded)
{
    switch (loaded.fault.fault) {
    case ImageFault::NotArmElf:
    case ImageFault::BadElfHeader:
    case ImageFault::NoData:
    case ImageFault::ResetHandlerOutside:
        return false;
    case ImageFault::Truncated:
        // A cut-off ELF file has a segment to name only if the fault carries an address; in the
        // other formats the line is named.
        return loaded.format != ImageFormat::Elf || loaded.fault.hasAddress;
    default:
        return true;
    }
}

QString FaultText(const ImageLoadResult& loaded)
{
    QString what = QtText(RowOf(kImageFaultTexts, loaded.fault.fault).text);
    if (loaded.fault.hasAddress)
        what = QtText(kTextImageFaultAddressFormat).arg(what, Address(loaded.fault.address));
    if (!NamesItsPlace(loaded))
        return QtText(kTextImageFaultFileFormat).arg(FormatName(loaded.format), what);
    const char* format = loaded.format == ImageFormat::Elf ? kTextImageFaultSegmentFormat : kTextImageFaultLineFormat;
    return QtText(format).arg(FormatName(loaded.format), QString::number(loaded.fault.where), what);
}

bool RefusedForWhatItIs(ImageLoadCode code)
{
    // Failing to open or read a file says nothing about its contents.
    return code != ImageOk && code != ImageOpenFailed && code != ImageReadShort;
}

} // namespace

QString ImageSummaryText(const ImageSummary& summary)
{
    return QtText(kTextImageSummaryFormat)
        .arg(FormatName(summary.format), QLocale().toString(summary.length), Address(summary.firstAddress),
             Address(summary.lastAddress), QStringLiteral("%1").arg(summary.crc, 4, 16, QLatin1Char('0')).toUpper());
}

QString ImageRefusalDetail(const ImageLoadResult& loaded)
{
    if (!RefusedForWhatItIs(loaded.code))
        return {};
    const QString requirement = QtText(kTextImageRequirement);
    // Without a recorded fault there is no place to name, so the requirement stands alone.
    if (loaded.fault.fault == ImageFault::None)
        return requirement;
    return FaultText(loaded) + QStringLiteral("\n\n") + requirement;
}
