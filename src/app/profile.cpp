/*
 * Loads and saves the user's settings through QSettings. LoadProfile gathers the raw numbers in a
 * ProfileNumbers and passes them through ApplyProfileNumbers into the config, and SaveProfile
 * writes the same keys back. Both take the QSettings from outside, so they work on another store
 * as well as on the one UserProfile opens. The added texts go one at a time through LoadAddedText
 * and SaveAddedText, each call opening the profile anew.
 */
#include "app/profile.h"

#include <QFileInfo>
#include <QSettings>

#include "app/port_texts.h"
#include "res/texts_app.h"
#include "widgets/ui_text.h"

namespace {

// A number as the profile holds it. Text that is no 32-bit number, signed
// or unsigned, counts as missing; a signed one keeps its bit pattern, as a
// 32-bit registry number would.
uint32_t ParseNumber(const QString& text, uint32_t fallback)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    // Unsigned is tried first: "4294967295" passes here, "-1" fails here and becomes 4294967295
    // through the signed parse, and "4294967296" or "abc" fails both and gives the fallback.
    const uint32_t unsignedValue = trimmed.toUInt(&ok, 10);
    if (ok)
        return unsignedValue;
    const int32_t signedValue = trimmed.toInt(&ok, 10);
    return ok ? static_cast<uint32_t>(signedValue) : fallback;
}

uint32_t ReadNumber(const QSettings& profile, const QString& key, uint32_t fallback)
{
    const QVariant value = profile.value(key);
    // The stored type depends on the store: an INI file hands numbers back as text, the registry
    // as integers. A missing value has no valid type and takes the default branch to the fallback.
    switch (value.typeId()) {
    case QMetaType::Int:
        return static_cast<uint32_t>(value.toInt());
    case QMetaType::UInt:
        return value.toUInt();
    case QMetaType::QString:
        return ParseNumber(value.toString(), fallback);
    default:
        return fallback;
    }
}

uint32_t ReadNumber(const QSettings& profile, const char* key, uint32_t fallback)
{
    return ReadNumber(profile, PlainText(key), fallback);
}

QString ReadText(const QSettings& profile, const char* key)
{
    const QVariant value = profile.value(PlainText(key));
    // Missing values and other types read as empty. That includes INI text with unquoted commas,
    // which QSettings returns as a string list; it quotes such text itself when saving.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

void WriteNumber(QSettings& profile, const QString& key, uint32_t value)
{
    // Typed as quint32 so that the store receives a 32-bit number and ReadNumber gets the same
    // value back.
    profile.setValue(key, QVariant::fromValue<quint32>(value));
}

QSettings::Format ProfileFormat()
{
    return QSettings::NativeFormat;
}

QSettings UserProfile()
{
    // Both names are passed explicitly, so this store does not depend on the identity set in
    // QCoreApplication. QSettings cannot be copied; the returned object is built directly in the
    // caller's variable.
    return QSettings(ProfileFormat(), QSettings::UserScope, PlainText(kAppName), PlainText(kAppName));
}

} // namespace

QString UserBpsKey(int entry)
{
    return QStringLiteral("User BPS Setup%1").arg(entry);
}

std::string ExistingFileOrEmpty(const QString& path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QFileInfo entry(trimmed);
    return entry.exists() && !entry.isDir() ? StdText(trimmed) : std::string();
}

RepeaterConfig LoadProfile(QSettings& profile)
{
    RepeaterConfig config;
    // Its initial values serve as the fallbacks below, so a missing or unreadable number leaves
    // its field unchanged.
    ProfileNumbers numbers;
    profile.beginGroup(PlainText(kProfileGroup));
    config.portName = PortPathFromText(ReadText(profile, kKeySerialPort));
    numbers.txMailboxCount = ReadNumber(profile, kKeyTxMailboxCount, numbers.txMailboxCount);
    numbers.txTimeoutMs = ReadNumber(profile, kKeyTxTimeout, numbers.txTimeoutMs);
    numbers.rxBufferCount = ReadNumber(profile, kKeyRxBufferCount, numbers.rxBufferCount);
    numbers.useDifferentBps = ReadNumber(profile, kKeyUseDiffBps, numbers.useDifferentBps);
    numbers.can1BpsIndex = ReadNumber(profile, kKeyCan1BpsIndex, numbers.can1BpsIndex);
    const QString imagePath = ReadText(profile, kKeyImagePath);
    // Keys count from 1 and the array from 0, so "User BPS Setup1" fills userBps[0]. A missing
    // entry reads as 0.
    for (int entry = 1; entry <= kUserBpsCount; ++entry)
        numbers.userBps[entry - 1] = ReadNumber(profile, UserBpsKey(entry), 0);
    profile.endGroup();

    ApplyProfileNumbers(config, numbers);
    // The disk is checked at each load: if the image has been moved away, the path comes back
    // empty, and saving that config unchanged then stores the empty path.
    config.imagePath = ExistingFileOrEmpty(imagePath);
    return config;
}

void SaveProfile(QSettings& profile, const RepeaterConfig& config)
{
    profile.beginGroup(PlainText(kProfileGroup));
    // Stored as text, which LoadProfile turns back into bytes with PortPathFromText.
    profile.setValue(PlainText(kKeySerialPort), PortPathText(config.portName));
    WriteNumber(profile, PlainText(kKeyTxMailboxCount), config.txMailboxCount);
    WriteNumber(profile, PlainText(kKeyTxTimeout), config.txTimeoutMs);
    WriteNumber(profile, PlainText(kKeyRxBufferCount), config.rxBufferCount);
    WriteNumber(profile, PlainText(kKeyUseDiffBps), static_cast<uint32_t>(config.useDifferentBps));
    WriteNumber(profile, PlainText(kKeyCan1BpsIndex), static_cast<uint32_t>(config.can1BpsIndex));
    profile.setValue(PlainText(kKeyImagePath), QtText(config.imagePath));
    for (int entry = 1; entry <= kUserBpsCount; ++entry)
        WriteNumber(profile, UserBpsKey(entry), UserBpsOrEmpty(config.userBps[entry - 1]));
    profile.endGroup();
    // Writes pending changes out now instead of leaving them to the event loop or the destructor.
    profile.sync();
}

namespace {

// The keys this program added beside the settings record, each one text.
QString LoadAddedText(const char* key)
{
    // The group is left open on return, which is harmless because this QSettings object ends with
    // the function.
    QSettings profile = UserProfile();
    profile.beginGroup(PlainText(kProfileGroup));
    return ReadText(profile, key);
}

void SaveAddedText(const char* key, const QString& text)
{
    QSettings profile = UserProfile();
    profile.beginGroup(PlainText(kProfileGroup));
    profile.setValue(PlainText(key), text);
    profile.endGroup();
    profile.sync();
}

} // namespace

QString LoadCounterLogFolder()
{
    return LoadAddedText(kKeyCounterLogFolder);
}

void SaveCounterLogFolder(const QString& folder)
{
    SaveAddedText(kKeyCounterLogFolder, folder);
}

QString LoadCounterViewPlace()
{
    return LoadAddedText(kKeyCounterViewPlace);
}

void SaveCounterViewPlace(const QString& place)
{
    SaveAddedText(kKeyCounterViewPlace, place);
}

QString LoadSettingsFileFolder()
{
    return LoadAddedText(kKeySettingsFileFolder);
}

void SaveSettingsFileFolder(const QString& folder)
{
    SaveAddedText(kKeySettingsFileFolder, folder);
}

bool LoadAutoReopen()
{
    // Only the exact text "1" turns it on; a missing value, "0" or "true" all read as off.
    return LoadAddedText(kKeyAutoReopen) == QLatin1String("1");
}

void SaveAutoReopen(bool on)
{
    SaveAddedText(kKeyAutoReopen, on ? QStringLiteral("1") : QStringLiteral("0"));
}

QString LoadLanguageCode()
{
    return LoadAddedText(kKeyLanguage);
}

void SaveLanguageCode(const QString& code)
{
    SaveAddedText(kKeyLanguage, code);
}

RepeaterConfig LoadUserSettings()
{
    QSettings profile = UserProfile();
    return LoadProfile(profile);
}

void SaveUserSettings(const RepeaterConfig& config)
{
    QSettings profile = UserProfile();
    SaveProfile(profile, config);
}
