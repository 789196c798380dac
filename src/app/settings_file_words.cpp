/*
 * Turns the codes and raw numbers of the settings-file library into sentences and labels in the
 * window's language. RefusalText chooses by problem and, for an unusable file, puts FindingText's
 * sentence into its own; FindingText in turn leaves the faults inside a single entry to
 * EntryFindingText. The difference and clamp lines are built on SettingLabel, and the difference
 * line also on SettingValueText, so both name a setting alike. The functions keep no state and may
 * be called in any order.
 */
#include "app/settings_file_words.h"

#include <QStringList>

#include "config/repeater_config.h"
#include "files/utf8_file.h"
#include "res/texts_config.h"
#include "res/texts_settings_file.h"
#include "settings_file/bounded_input.h"
#include "settings_file/user_bps_entries.h"
#include "widgets/ui_text.h"

using settingsfile::Fault;
using settingsfile::Finding;
using settingsfile::Setting;

namespace {

QString Key(const std::string& key)
{
    // fromStdString reads the bytes as UTF-8, so a key with letters beyond ASCII stays readable.
    return QString::fromStdString(key);
}

QString Path(const Finding& finding)
{
    return Key(settingsfile::FieldPath(finding));
}

QString Hex(uint64_t word)
{
    return Key(settingsfile::HexWord(word));
}

// Quotes each name as a JSON string is written. The names come from the list SettingValueText uses
// for a CAN1 index, so a refusal and a comparison spell them alike.
QString Can1NameChoices()
{
    QStringList names;
    for (const char* name : kTextCan1BpsList)
        names << u'"' + PlainText(name) + u'"';
    return names.join(QStringLiteral(", "));
}

// The cause the system gave, in the window's words where it is a common one.
QString CauseText(const std::error_code& cause)
{
    // Comparing with std::errc matches by condition, not by number, so the differing codes of
    // Windows and POSIX both end up here.
    if (cause == std::errc::no_such_file_or_directory)
        return QtText(kTextCauseNoSuchFile);
    if (cause == std::errc::permission_denied)
        return QtText(kTextCausePermissionDenied);
    return QtText(utf8file::ErrorText(cause));
}

// The second half of FindingText: the faults of one entry. A fault that neither switch names gives
// an empty text, so a new Fault needs a case in one of them.
QString EntryFindingText(const Finding& finding)
{
    const QString entry = Key(settingsfile::EntryPath(finding));
    switch (finding.fault) {
    case Fault::EntryNotObject:
        return QtText(kTextFindingEntryNotObjectFormat).arg(entry);
    case Fault::EntryUnknownKey:
        // Both texts go into one arg call, which fills the places in a single pass; in chained
        // calls a "%2" inside the first text would be filled by the second.
        return QtText(kTextFindingEntryUnknownKeyFormat).arg(entry, Key(finding.member));
    case Fault::EntryFlagNotBool:
        return QtText(kTextFindingFlagNotBoolFormat).arg(Path(finding));
    case Fault::EntryFieldMissing:
        return QtText(kTextFindingFieldMissingFormat).arg(entry, Key(finding.member));
    case Fault::EntryDerivedDisagrees:
        return QtText(kTextFindingDerivedDisagreesFormat).arg(Path(finding), Key(finding.given), Key(finding.expected));
    default:
        break;
    }
    return {};
}

} // namespace

QString FindingText(const Finding& finding)
{
    switch (finding.fault) {
    case Fault::NotAnObject:
        return QtText(kTextFindingNotAnObject);
    case Fault::UnknownKey:
        return QtText(kTextFindingUnknownKeyFormat).arg(Key(finding.key));
    case Fault::MissingKey:
        return QtText(kTextFindingMissingKeyFormat).arg(Key(finding.key));
    case Fault::MissingEitherKey:
        return QtText(kTextFindingMissingEitherKeyFormat).arg(Key(finding.key), Key(finding.otherKey));
    case Fault::NotSixWords:
        return QtText(kTextFindingNotSixWordsFormat).arg(Key(finding.key));
    case Fault::NotSixEntries:
        return QtText(kTextFindingNotSixEntriesFormat).arg(Key(finding.key));
    case Fault::OutOfRange:
        return QtText(kTextFindingOutOfRangeFormat).arg(Path(finding)).arg(finding.limit);
    case Fault::UnusableWord:
        // finding.entry indexes the label table unchecked, so this fault must carry a valid entry
        // number, counted from 0.
        return QtText(kTextFindingUnusableWordFormat)
            .arg(Path(finding), QtText(kTextUserBpsLabels[finding.entry]), Hex(finding.value));
    case Fault::WordsDisagree:
        // The second path is put together here from otherKey and the entry: for entry 2 it is the
        // key followed by "[2]".
        return QtText(kTextFindingFormsDisagreeFormat)
            .arg(Path(finding), Hex(finding.value), Key(finding.otherKey + "[" + std::to_string(finding.entry) + "]"),
                 Hex(finding.other));
    case Fault::UnknownCan1Name:
        return QtText(kTextFindingUnknownCan1NameFormat).arg(Key(finding.key), Can1NameChoices());
    case Fault::Can1FormsDisagree:
        // Shares the sentence of WordsDisagree, but with the number in decimal and the other form
        // as the file gave it, since neither is a word to show in hex.
        return QtText(kTextFindingFormsDisagreeFormat)
            .arg(Key(finding.key), QString::number(finding.value), Key(finding.otherKey), Key(finding.given));
    case Fault::Can1EntryEmpty:
        // Names the entry twice, by its label on the panel and by its place in the file, so the
        // user can find it in either.
        return QtText(kTextFindingCan1EntryEmptyFormat)
            .arg(QtText(kTextUserBpsLabels[finding.entry]),
                 Key(std::string(settingsfile::KeyOf(Setting::UserBps)) + "[" + std::to_string(finding.entry) + "]"),
                 Key(finding.key));
    default:
        break;
    }
    return EntryFindingText(finding);
}

QString RefusalText(const settingsfile::SettingsFileRefusal& refusal)
{
    using settingsfile::SettingsFileProblem;
    // Without a default, a compiler that warns about unhandled enumerators can point here when a
    // problem is added.
    switch (refusal.problem) {
    case SettingsFileProblem::None:
        break;
    case SettingsFileProblem::Unreadable:
        // An error_code is false when its value is 0; then there is no cause to put into the
        // sentence.
        if (!refusal.cause)
            return QtText(kTextFileUnreadable);
        return QtText(kTextFileUnreadableFormat).arg(CauseText(refusal.cause));
    case SettingsFileProblem::Directory:
        return QtText(kTextFileIsFolder);
    case SettingsFileProblem::NotRegularFile:
        return QtText(kTextFileNotRegular);
    case SettingsFileProblem::TooLarge:
        // Whole-number division: a cap of 65536 would be shown as 64.
        return QtText(kTextFileTooLargeFormat).arg(settingsfile::kSettingsFileCap / 1024);
    case SettingsFileProblem::NotJson:
        return QtText(kTextFileNotJson);
    case SettingsFileProblem::Unusable:
        // This problem must come with its finding, which is dereferenced without a check.
        return QtText(kTextFileUnusableFormat).arg(FindingText(*refusal.finding));
    }
    return {};
}

// `entry` is read only for UserBps, where it must be a valid index from 0; for the other settings
// it may be anything, such as the -1 ClampLineText passes.
QString SettingLabel(Setting setting, int entry)
{
    // The label for Can1BpsIndex, whose case below only breaks.
    const char* label = kTextCan1BpsLabel;
    switch (setting) {
    case Setting::UserBps:
        label = kTextUserBpsLabels[entry];
        break;
    case Setting::TxMailboxCount:
        label = kTextTxMailboxLabel;
        break;
    case Setting::TxTimeoutMs:
        label = kTextTxTimeoutLabel;
        break;
    case Setting::RxBufferCount:
        label = kTextRxBufferLabel;
        break;
    case Setting::UseDifferentBps:
        label = kTextUseDiffBpsLabel;
        break;
    case Setting::Can1BpsIndex:
        break;
    }
    // The panel's labels end in a colon before their field; a row has none.
    QString text = QtText(label);
    // Takes colons and spaces off in any order, so "Name : " becomes "Name".
    while (text.endsWith(u':') || text.endsWith(u' '))
        text.chop(1);
    return text;
}

QString SettingValueText(Setting setting, int64_t value)
{
    switch (setting) {
    case Setting::UserBps:
        // 0 marks an empty entry and gets its own words; it is never formatted as a rate.
        return value == 0 ? QtText(kTextValueEmptyEntry) : QtText(FormatBpsSetup(static_cast<UserBpsSetup>(value)));
    case Setting::TxMailboxCount:
        // The list is read at 0 or 1 only: a count of 1 or less takes the first text, 2 or more
        // the second.
        return QtText(kTextTxMailboxList[value > 1 ? 1 : 0]);
    case Setting::UseDifferentBps:
        return QtText(value != 0 ? kTextValueUsed : kTextValueNotUsed);
    case Setting::Can1BpsIndex:
        // An index outside the list, such as -1, is shown as the bare number instead of reading
        // past the table.
        if (value >= 0 && value < kCan1BpsIndexCount)
            return QtText(kTextCan1BpsList[value]);
        break;
    case Setting::TxTimeoutMs:
    case Setting::RxBufferCount:
        break;
    }
    return QString::number(value);
}

QString DifferenceLineText(const settingsfile::SettingsDifference& difference)
{
    return QtText(kTextDifferenceLineFormat)
        .arg(SettingLabel(difference.setting, difference.entry),
             SettingValueText(difference.setting, difference.repeater),
             SettingValueText(difference.setting, difference.file));
}

// Passes no entry, so the clamp must not be one of UserBps: SettingLabel would index its table
// with -1.
QString ClampLineText(const settingsfile::SettingsClamp& clamp)
{
    return QtText(kTextSettingsClampFormat)
        .arg(SettingLabel(clamp.setting, -1), QString::number(clamp.given), QString::number(clamp.sent));
}
