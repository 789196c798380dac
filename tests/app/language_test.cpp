// The window in both languages: every table text has its English, Korean
// stays the source text itself with Qt's own words in Korean, the choice from
// --lang and from the menu is kept in the profile, and no text outgrows its
// control in either language.
#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractProxyModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTableView>
#include <QXmlStreamReader>
#include <span>
#include <sstream>
#include <string_view>
#include <vector>

#include "app/counter_view.h"
#include "app/info_options.h"
#include "app/language.h"
#include "app/orvalen_app.h"
#include "app/outcome_texts.h"
#include "app/profile.h"
#include "config/bit_timing_assistant_dlg.h"
#include "config/bps_dlg.h"
#include "res/dialogs_about.h"
#include "res/dialogs_main.h"
#include "res/dialogs_progress.h"
#include "res/dialogs_user_bps.h"
#include "res/texts_bit_timing.h"
#include "res/texts_port.h"
#include "res/texts_settings_file.h"
#include "res/texts_traffic_view.h"
#include "support/gui_test_support.h"
#include "support/scratch_usb_adapter.h"
#include "support/temp_folder.h"
#include "support/text_fit.h"
#include "widgets/about_dlg.h"
#include "widgets/artwork.h"
#include "widgets/dialog_builder.h"
#include "widgets/file_dialog.h"
#include "widgets/ui_text.h"

// Test names and failures name a language by its code.
void PrintTo(Language language, std::ostream* out)
{
    *out << LanguageCode(language);
}

namespace {

using guitest::Utf8;

// Tests for the precomposed syllables U+AC00 to U+D7A3. One such character is enough, so a caption
// that mixes Latin words with Korean counts as Korean, while a string of Latin letters, digits and
// signs does not.
bool HasHangul(const QString& text)
{
    static const QRegularExpression hangul(QStringLiteral("[\\x{AC00}-\\x{D7A3}]"));
    return text.contains(hangul);
}

// Compares contents, not addresses, as equal literals in two tables need not share storage. A null
// on either side gives false, even when both are null; TableTexts relies on that for controls
// without a text, which then pass on to add and are dropped there.
bool SameText(const char* a, const char* b)
{
    return a && b && std::string_view(a) == b;
}

// Every text the window takes from a table: the dialog templates whole and
// the texts the handlers show.
std::vector<const char*> TableTexts()
{
    // Holds the table pointers themselves, not copies, and keeps duplicates. QtText and PlainText
    // are later called on these same pointers.
    std::vector<const char*> texts;
    // Drops null and empty texts, so the loops below can hand over template and table fields
    // unchecked. Without this an untitled control would reach the tests as an empty text and fail
    // the check that its English is not empty.
    const auto add = [&texts](const char* text) {
        if (text && *text)
            texts.push_back(text);
    };
    // Walks the templates by address. The comparison below relies on MainDialogTemplate()
    // returning a reference to the same object on both calls.
    for (const res::DialogTemplate* tmpl : {&res::MainDialogTemplate(), &res::AboutDialogTemplate(),
                                            &res::UserBpsDialogTemplate(), &res::ProgressDialogTemplate()}) {
        // The main window's title stays out of the list; the titles of the other three dialogs go
        // in.
        if (tmpl != &res::MainDialogTemplate())
            add(tmpl->title);
        for (const res::ControlTemplate& control : tmpl->controls) {
            // The progress line's placeholder is never shown; the about box
            // translates the version line's words alone.
            if (control.id != res::idc::ProgressText && !SameText(control.text, kTextAboutVersion))
                add(control.text);
        }
    }
    add(res::kCounterViewButton.text);
    // Single constants have no table to walk, so this list is kept by hand: a new text constant
    // has to be added here to be tested. The size check in EveryTableTextHasItsEnglish is too
    // coarse to notice one that was left out.
    for (const char* text : {kTextAboutMenu,
                             kTextAboutVersionWords,
                             kTextChoosePort,
                             kTextOpenPortFailed,
                             kTextLinkEstablished,
                             kTextNotOurProductBox,
                             kTextNoAnswerBox,
                             kTextLinkReleased,
                             kTextMonitorStart,
                             kTextMonitorStopCaption,
                             kTextMonitorStarted,
                             kTextMonitorStopped,
                             kTextMonitorFailed,
                             kTextBpsDlgInvalidSetting,
                             kTextSettingsReadFailed,
                             kTextSettingsReadDone,
                             kTextCan1UserBpsMissingFormat,
                             kTextCounterViewMenu,
                             kTextCounterViewTitle,
                             kTextTrafficViewMenu,
                             kTextTrafficViewTitle,
                             kTextTrafficColumns,
                             kTextTrafficListName,
                             kTextTrafficPause,
                             kTextTrafficResume,
                             kTextTrafficClear,
                             kTextSaveTrace,
                             kTextTrafficKeptFormat,
                             kTextTrafficPausedFormat,
                             kTextSaveTraceDialogTitle,
                             kTextTraceFilter,
                             kTextSaveTraceFailedFormat,
                             kTextLatchedMarker,
                             kTextWrapMarkerFormat,
                             kTextResetDeltas,
                             kTextPollingWaiting,
                             kTextPollingRunning,
                             kTextPollingStoppedFormat,
                             kTextPlotTitle,
                             kTextPlotTimeAxis,
                             kTextPlotRateAxis,
                             kTextLogStart,
                             kTextLogStop,
                             kTextLogDialogTitle,
                             kTextLogFilter,
                             kTextLogIdle,
                             kTextLogActiveFormat,
                             kTextLogOpenFailedFormat,
                             kTextLogWriteFailedFormat,
                             kTextPortCauseNotFound,
                             kTextPortCauseBusyBy,
                             kTextPortCauseBusy,
                             kTextPortCausePermission,
                             kTextPortCauseLoop,
                             kTextPortCauseTooLong,
                             kTextPortCauseOther,
                             kTextPortTipSerialFormat,
                             kTextPortTipLatencyFormat,
                             kTextLatencyTimerSlow,
                             kTextLatencyTimerHowTo,
                             kTextLatencyTimerHowToDeviceManager,
                             kTextChooseImage,
                             kTextUpdateInProgress,
                             kTextUpdateFailedUnknown,
                             kTextUpdateFailedFormat,
                             kTextDownloadTitle,
                             kTextLanguageNextStart,
                             kTextBitTimingAssistantButton,
                             kTextBitTimingTitle,
                             kTextBitTimingRateLabel,
                             kTextBitTimingRateHint,
                             kTextBitTimingPointLabel,
                             kTextBitTimingPointHint,
                             kTextBitTimingUse,
                             kTextBitTimingCancel,
                             kTextBitTimingShownFormat,
                             kTextBitTimingEnterRate,
                             kTextBitTimingRateNotANumber,
                             kTextBitTimingRateTooFine,
                             kTextBitTimingRateOutOfRange,
                             kTextBitTimingPointNotANumber,
                             kTextBitTimingPointTooFine,
                             kTextBitTimingPointOutOfRange})
        add(text);
    // From here on whole tables are walked, so a row added to one of them is tested without a
    // change here.
    for (const char* text : kTextCounterColumns)
        add(text);
    for (const char* text : kTextPollingStopReasons)
        add(text);
    for (const char* text : kTextBitTimingColumns)
        add(text);
    for (const char* text : kSettingsFileTexts)
        add(text);
    // These rows wrap their text in a line with further fields, so the text is reached through
    // row.line; the device status formats further down hold it in the row itself.
    for (const auto& row : kSettingsWriteLines)
        add(row.line.text);
    for (const auto& row : kCanResetLines)
        add(row.line.text);
    for (const auto& row : kVersionReadLines)
        add(row.line.text);
    for (const auto& row : kDeviceStatusFormats)
        add(row.text);
    for (const auto& row : kImageLoadLines)
        add(row.line.text);
    // The update texts are named members of a struct and cannot be looped over. A new member has
    // to be added here and to the same list in the ProgressDialog fit test.
    const UpdateTexts& update = kUpdateTextsKorean;
    for (const char* text :
         {update.checkRunning, update.checkRunningFailed, update.callBoot, update.callBootFailed, update.checkBoot,
          update.checkBootFailed, update.prepare, update.prepareFailed, update.erase, update.eraseFailed,
          update.flashing, update.flashingFailed, update.finish, update.finishFailed, update.checkApp,
          update.checkAppFailed, update.succeeded, update.workerNotStarted})
        add(text);
    return texts;
}

// The placeholders of a format: printf's (%s, %d, ...) in order, Qt's
// numbered ones (%1, ...) in any order; a translation must keep them, or the
// filled-in text breaks.
QStringList Placeholders(const QString& text)
{
    // Takes %s, %d and %u with or without an l, a % with one digit, and %%. The doubled sign
    // counts as well, so "Flash Updating : %d %%" gives %d and %%, and a translation that wrote a
    // single % at the end would be caught.
    static const QRegularExpression placeholder(QStringLiteral("%(l?[sdu]|\\d|%)"));
    QStringList found;
    QStringList numbered;
    // The first character after the % picks the list: "%1" goes to numbered, while "%s", "%ld" and
    // "%%" go to found. What is stored is the whole match, with its % sign.
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        (match.captured(1).front().isDigit() ? numbered : found) << match.captured();
    // Sorting makes "%2 / %1" and "%1 / %2" equal, as arg() fills by number. The printf ones keep
    // their order because they take their arguments by position: "%s %d" against "%d %s" must
    // count as different. Repeats stay in the list, so their number has to agree too.
    numbered.sort();
    return found + numbered;
}

// The installed language belongs to the whole process and would outlast the test that set it.
// Putting Korean back after each test lets tests such as CommandLineChoiceIsKeptForTheNextStart
// begin from a known language, in whatever order they run.
class LanguageTest : public guitest::MainWindowTest {
protected:
    void TearDown() override
    {
        // The base fixture finishes first, so its clean-up still runs in the language the test
        // used.
        guitest::MainWindowTest::TearDown();
        InstallLanguage(Language::Korean);
    }
};

// Compares two readings of the same pointer: PlainText gives the source as written, QtText the
// text in the installed language. A text missing from the catalogue would come back unchanged and
// is caught by the Hangul checks.
TEST_F(LanguageTest, EveryTableTextHasItsEnglish)
{
    InstallLanguage(Language::English);
    const std::vector<const char*> texts = TableTexts();
    // Guards the loop: with a list that came out empty or cut short, the checks below would pass
    // without having tested much.
    ASSERT_GT(texts.size(), 150u);
    for (const char* text : texts) {
        const QString source = PlainText(text);
        const QString english = QtText(text);
        EXPECT_FALSE(english.isEmpty()) << text;
        // A source without Hangul, such as "Open", may read the same in English, so a difference
        // is demanded of Korean sources alone. The placeholder check after this block applies to
        // both kinds.
        if (HasHangul(source)) {
            EXPECT_NE(english, source) << text;
            EXPECT_FALSE(HasHangul(english)) << text;
        }
        EXPECT_EQ(Placeholders(english), Placeholders(source)) << text;
    }
}

// Every source text with its English, as the catalogue holds them.
std::vector<std::pair<QString, QString>> CatalogueEntries()
{
    // Reads the translation source as plain XML, without installing a language, so the catalogue
    // tests see entries that no table in TableTexts refers to as well.
    QFile file(QStringLiteral(ORVALEN_TS_FILE));
    // An ASSERT would not compile in a function that returns a value. When the file does not open,
    // the failure is recorded here and the reading goes on to return no entries, which the
    // caller's size check then stops at.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << ORVALEN_TS_FILE;
    QXmlStreamReader xml(&file);
    std::vector<std::pair<QString, QString>> entries;
    QString source;
    // atEnd() is also true after a parse error, so malformed XML ends the loop instead of hanging
    // it; the hasError() check below tells the two endings apart.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // In a Qt translation file the source element comes before its translation, so source
        // still holds the matching text when the translation is reached. readElementText() with
        // its default treats a nested element as an error, so a plural entry with numerusform
        // children would show up in the hasError() check.
        if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation"))
            entries.emplace_back(source, xml.readElementText());
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return entries;
}

// The texts that read the same in both languages: the specified captions and
// names written in Latin letters (the window shows them exactly), the
// register names BRP, TS1 and TS2, and the maker's notice.
const QStringList& SameInBothLanguages()
{
    // Built once, on the first call, and handed out by reference. The tests look for the whole
    // text, with case and spaces, so a caption that changes by one character falls out of this
    // list and is then expected to have Korean.
    static const QStringList texts = [] {
        QStringList list{QStringLiteral("Open"),
                         QStringLiteral("Close"),
                         QStringLiteral("Set"),
                         QStringLiteral("(200~1000)"),
                         QStringLiteral("(50 ~ 500)"),
                         QStringLiteral("Firmware S/W"),
                         QStringLiteral("F/W Update"),
                         QStringLiteral("..."),
                         QStringLiteral("BRP(= Baudrate Prescaler)"),
                         QStringLiteral("TS1(= Time Segment1)"),
                         QStringLiteral("TS2(= Time Segment2)"),
                         QStringLiteral("1) TS1 > TS2"),
                         QStringLiteral("Unknown Device"),
                         QStringLiteral("BRP"),
                         QStringLiteral("TS1"),
                         QStringLiteral("TS2"),
                         QStringLiteral("Min Used"),
                         QStringLiteral("Max Used"),
                         QStringLiteral("Binary Files (*.bin)"),
                         QStringLiteral("Flash Updating : %d %%"),
                         QStringLiteral("Copyright (C) Orvalen")};
        // Adds two spellings for each of the six entries, the second with a capital on odd numbers
        // alone: n = 1 gives "User BPS 1" and "User BPS1", n = 2 gives "User BPS 2" and "user
        // BPS2". The tables' uneven capitals must be matched exactly here.
        for (int n = 1; n <= 6; ++n) {
            list << QStringLiteral("User BPS %1").arg(n);
            list << (n % 2 ? QStringLiteral("User BPS%1") : QStringLiteral("user BPS%1")).arg(n);
        }
        // Gives the ten rate captions from "20K BPS" to "1M BPS".
        for (const char* rate : {"20K", "25K", "40K", "50K", "100K", "125K", "200K", "250K", "500K", "1M"})
            list << QStringLiteral("%1 BPS").arg(QLatin1String(rate));
        return list;
    }();
    return texts;
}

// A text of ours that one language shows in the other's words: Korean mode
// showing English, English mode showing Korean, or no English at all.
TEST(CatalogueTest, EveryTextOfOursHasBothLanguages)
{
    const std::vector<std::pair<QString, QString>> entries = CatalogueEntries();
    // Also ends the test when the catalogue could not be opened, as the list is then empty.
    ASSERT_GT(entries.size(), 150u);
    QStringList oneLanguage;
    for (const auto& [korean, english] : entries) {
        // A listed text still needs its entry filled in: an empty English fails here just as a
        // translated one does.
        if (SameInBothLanguages().contains(korean)) {
            EXPECT_EQ(english, korean) << korean.toStdString();
            continue;
        }
        // Catches a source in Latin letters that is not on the list, an English text still holding
        // Korean, and an entry left empty. A new caption "Reset" would be reported even with a
        // good English, until it is given Korean or put on the list.
        if (!HasHangul(korean) || HasHangul(english) || english == korean || english.isEmpty())
            oneLanguage << korean + QStringLiteral(" => ") + english;
    }
    // The offenders are gathered and printed together as "korean => english" lines, so one run
    // shows the whole list.
    EXPECT_TRUE(oneLanguage.isEmpty()) << oneLanguage.join(u'\n').toStdString();
}

// Mnemonics the way each language writes them: Korean after the text in
// brackets, "취소(&C)"; English on a letter of the word, "&Cancel".
TEST(CatalogueTest, MnemonicsFollowEachLanguage)
{
    // Matches an ampersand and one word character in round brackets, the "(&C)" of the Korean
    // style.
    static const QRegularExpression koreanStyle(QStringLiteral("\\(&\\w\\)"));
    for (const auto& [korean, english] : CatalogueEntries()) {
        if (!korean.contains(u'&') || SameInBothLanguages().contains(korean))
            continue;
        EXPECT_FALSE(english.contains(koreanStyle)) << english.toStdString();
        // Equal counts mean that a translation has neither lost its shortcut nor gained a second
        // one: "취소(&C)" and "&Cancel" hold one ampersand each.
        EXPECT_EQ(english.count(u'&'), korean.count(u'&')) << english.toStdString();
    }
}

TEST_F(LanguageTest, KoreanShowsEveryTableTextAsItIs)
{
    InstallLanguage(Language::Korean);
    for (const char* text : TableTexts())
        EXPECT_EQ(QtText(text), PlainText(text)) << text;
}

// The desktop here writes dates in Korean (the test's environment sets
// LC_TIME), while the program speaks the language chosen for it.
struct LocaleCase {
    Language language;
    // The language that a default-constructed QLocale must report once the case's language is
    // installed.
    QLocale::Language qtLanguage;
};

class LocaleTest : public LanguageTest, public ::testing::WithParamInterface<LocaleCase> {};

// Puts a real file in a real file dialog and compares its date and size cells with what QLocale
// writes for the chosen language. The expected strings come from an explicit locale, so they do
// not depend on the desktop's settings.
TEST_P(LocaleTest, NumbersDatesAndFileDialogsFollowTheLanguage)
{
    InstallLanguage(GetParam().language);
    // QLocale() without arguments is the program's default locale, so this shows that
    // InstallLanguage sets that as well as the translated texts.
    EXPECT_EQ(QLocale().language(), GetParam().qtLanguage);

    const testsupport::TempFolder folder;
    // With 20000 bytes the size is past 1024 and shown in a larger unit with decimals, about
    // 19.53, so the number goes through the locale's formatting rather than being a bare byte
    // count.
    const QString image = QString::fromStdString(folder.Write("image.bin", std::vector<uint8_t>(20000, 0xFF)));
    QFileDialog dialog(nullptr, {}, QString::fromStdString(folder.Path().string()));
    // Qt's own dialog keeps its file model as a child object, which is looked up below; a native
    // one draws its list outside Qt's reach.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    ShowInChosenLanguage(dialog);
    auto* files = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    // A QFileDialog has no proxy model until one is set, so this line needs ShowInChosenLanguage
    // to have run. The index is mapped through the proxy because the source model's own cells
    // would bypass what the dialog shows.
    const QModelIndex shown = dialog.proxyModel()->mapFromSource(files->index(image));
    const QFileInfo info(image);
    const QLocale chosen(GetParam().qtLanguage);
    // Column 3 of a QFileSystemModel is the modification date and column 1 the size.
    EXPECT_EQ(shown.siblingAtColumn(3).data().toString(), chosen.toString(info.lastModified(), QLocale::ShortFormat));
    EXPECT_EQ(shown.siblingAtColumn(1).data().toString(), chosen.formattedDataSize(info.size()));
    // The English case is the one where the Korean LC_TIME could show through, for example as a
    // Korean morning or afternoon mark in the time.
    if (GetParam().language == Language::English) {
        EXPECT_FALSE(HasHangul(shown.siblingAtColumn(3).data().toString()));
    }
}

// Names the cases by their language code, "ko" and "en", instead of by index. Google Test needs
// these names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Languages, LocaleTest,
                         ::testing::Values(LocaleCase{Language::Korean, QLocale::Korean},
                                           LocaleCase{Language::English, QLocale::English}),
                         [](const auto& info) { return std::string(LanguageCode(info.param.language)); });

// The logo's subtitle is drawn in the window's language, not fixed in the
// artwork.
TEST_F(LanguageTest, LogoSubtitleFollowsTheLanguage)
{
    InstallLanguage(Language::Korean);
    // Fetched anew after each InstallLanguage, as the subtitle depends on the language at the time
    // of the call. Both become QImage because that type compares pixels. Equal sizes make sure
    // that the language does not shift the window's layout.
    const QImage korean = LogoPixmap().toImage();
    InstallLanguage(Language::English);
    const QImage english = LogoPixmap().toImage();
    EXPECT_EQ(korean.size(), english.size());
    EXPECT_NE(korean, english);
}

TEST_F(LanguageTest, CodesReadAndWriteAlike)
{
    for (Language language : {Language::Korean, Language::English})
        EXPECT_EQ(LanguageFromCode(LanguageCode(language)), language);
    EXPECT_EQ(LanguageFromCode("de"), std::nullopt);
    EXPECT_EQ(LanguageFromCode(""), std::nullopt);
}

// One command line and what is expected of it. With both results empty the program goes on without
// a choice; a code means a valid choice; an exit code means the line was refused.
struct OptionCase {
    std::vector<const char*> arguments; // after the program's name
    std::optional<std::string> code;
    std::optional<int> exitCode;
};

TEST(LanguageOptionTest, ReadsTheCodeOrRefuses)
{
    // The rows fix the rules: the last --lang wins, codes are case-sensitive ("EN" is refused), a
    // missing value is refused, and other arguments are passed over. "--language" is such an
    // argument, not a longer spelling of --lang.
    const OptionCase cases[] = {
        {{}, std::nullopt, std::nullopt},
        {{"-platform", "offscreen"}, std::nullopt, std::nullopt},
        {{"--lang", "en"}, "en", std::nullopt},
        {{"--lang=ko"}, "ko", std::nullopt},
        {{"--lang", "ko", "--lang", "en"}, "en", std::nullopt},
        {{"--lang", "de"}, std::nullopt, 2},
        {{"--lang=EN"}, std::nullopt, 2},
        {{"--lang"}, std::nullopt, 2},
        {{"--language", "en"}, std::nullopt, std::nullopt},
    };
    for (const OptionCase& c : cases) {
        // Begins with the program's name, as main's argv does, but has no closing null pointer.
        // The reader therefore has to go by the count: for a lone "--lang" argc is 2, and argv[2]
        // would lie past the vector.
        std::vector<const char*> argv{"orvalen"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::ostringstream err;
        const LanguageOption option = ReadLanguageOption(static_cast<int>(argv.size()), argv.data(), err);
        EXPECT_EQ(option.code, c.code) << c.arguments.size();
        EXPECT_EQ(option.exitCode, c.exitCode) << c.arguments.size();
        // A message is written exactly when the line is refused: !c.exitCode is true for the
        // accepted rows, where err must stay empty.
        EXPECT_EQ(err.str().empty(), !c.exitCode) << err.str();
    }
}

TEST_F(LanguageTest, CommandLineChoiceIsKeptForTheNextStart)
{
    const QString key = PlainText(kKeyLanguage);
    // Without a choice and without a stored language the start falls back to Korean and writes
    // nothing, so the profile records choices and not defaults.
    StartLanguage(std::nullopt);
    EXPECT_EQ(InstalledLanguage(), Language::Korean);
    EXPECT_FALSE(guitest::ReadProfile(key).isValid());

    StartLanguage(Language::English);
    EXPECT_EQ(guitest::ReadProfile(key).toString(), QStringLiteral("en"));
    // Changes the running language without touching the profile. Without this step English would
    // still be installed from the call before, and the next check would pass even if StartLanguage
    // did not read the profile.
    InstallLanguage(Language::Korean);
    StartLanguage(std::nullopt);
    EXPECT_EQ(InstalledLanguage(), Language::English);

    // A later choice replaces the stored one, even though it equals the default.
    StartLanguage(Language::Korean);
    EXPECT_EQ(guitest::ReadProfile(key).toString(), QStringLiteral("ko"));
}

TEST_F(LanguageTest, UnknownProfileLanguageStartsInKorean)
{
    // A value that LanguageFromCode does not know, as an edited profile might hold, leads to the
    // default language instead of stopping the start.
    guitest::WriteProfile(PlainText(kKeyLanguage), QStringLiteral("klingon"));
    StartLanguage(std::nullopt);
    EXPECT_EQ(InstalledLanguage(), Language::Korean);
}

TEST_F(LanguageTest, EnglishMainWindowAndDialog)
{
    InstallLanguage(Language::English);
    EXPECT_EQ(Text(res::idc::Exit), QStringLiteral("Exit"));
    EXPECT_EQ(Text(res::idc::Monitor), QStringLiteral("Start bus monitoring"));
    EXPECT_EQ(Text(res::idc::ReadSettings), QStringLiteral("Read settings"));
    ExpectMessage(QtText(kTextChoosePort), false);
    // The caption keeps its & here, as it is the button's raw text; the accessible name checked
    // further down is "Counter view" without it.
    EXPECT_EQ(guitest::TextOf(Window().findChild<QWidget*>(QStringLiteral("counterViewButton"))),
              QStringLiteral("&Counter view"));

    CBPSDlg dialog(&Window());
    // Set up before exec(), which does not return until the dialog closes. The handler runs inside
    // that call, and its reject() is what lets the test go on.
    guitest::OnNextModal([](QWidget* modal) {
        EXPECT_EQ(guitest::TextOf(guitest::FindControl(modal, res::kIdOk)), QStringLiteral("OK"));
        EXPECT_EQ(guitest::TextOf(guitest::FindControl(modal, res::kIdCancel)), QStringLiteral("Cancel"));
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("User CAN BPS setup"));
        static_cast<QDialog*>(modal)->reject();
    });
    dialog.exec();
}

TEST_F(LanguageTest, AboutBoxVersionInEnglish)
{
    InstallLanguage(Language::English);
    CAboutDlg about;
    QStringList texts;
    // Gathers the text of every label and searches among them, so the test does not depend on
    // which label carries the version. The whole line is compared because the about box puts it
    // together from translated words and the version number.
    for (const QLabel* label : about.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Orvalen, version " ORVALEN_VERSION_MAJOR_MINOR)))
        << texts.join(u'|').toStdString();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Orvalen"));
}

TEST_F(LanguageTest, OpenInEnglishReportsInEnglish)
{
    InstallLanguage(Language::English);
    OpenLink();
    ExpectMessage("RS232 link to the Orvalen repeater established", false);
    // The text is compared whole, including the two spaces before the version.
    EXPECT_EQ(Text(res::idc::DeviceStatus), QStringLiteral("App S/W running,  V2.5"));
}

struct PortTipCase {
    Language language;
    // The one line of the tooltip that differs between the languages; the product's name and the
    // device path are the same in both.
    const char* serialLine;
};

class PortTipLanguageTest : public LanguageTest, public ::testing::WithParamInterface<PortTipCase> {};

TEST_P(PortTipLanguageTest, ThePortListTooltipSpeaksTheLanguage)
{
    InstallLanguage(GetParam().language);
    // Kept in a named variable so that it still exists when the tooltip is read on the next line
    // and when its path is compared after that.
    const testsupport::ScratchUsbAdapter adapter(PortPath(), {"FTDI", "FT232R USB UART", "A10K1B2C", "usb-FTDI-if00"});
    const QStringList lines = Control<QComboBox>(res::idc::PortList)->toolTip().split(QLatin1Char('\n'));
    // Comparing whole lists fixes the number and order of the lines as well: maker and product,
    // serial number, path. An additional line, such as a latency hint, would fail the test.
    EXPECT_EQ(lines, QStringList({QStringLiteral("FTDI FT232R USB UART"), Utf8(GetParam().serialLine),
                                  QString::fromStdString(adapter.ByIdPath())}));
}

INSTANTIATE_TEST_SUITE_P(Languages, PortTipLanguageTest,
                         ::testing::Values(PortTipCase{Language::Korean, "일련번호: A10K1B2C"},
                                           PortTipCase{Language::English, "Serial number: A10K1B2C"}),
                         [](const auto& info) { return std::string(LanguageCode(info.param.language)); });

TEST_F(LanguageTest, KoreanWindowIsTheSourceText)
{
    InstallLanguage(Language::Korean);
    EXPECT_EQ(Text(res::idc::Exit), Utf8("종료"));
    EXPECT_EQ(Text(res::idc::Monitor), Utf8(kTextMonitorStart));
    ExpectMessage(kTextChoosePort, false);
}

TEST_F(LanguageTest, MenuChoiceIsKeptAndTakesTheNextStart)
{
    // An unrelated entry, written so that the check below can show that storing the language
    // leaves the rest of the profile alone.
    guitest::WriteProfile(PlainText(kKeyTxTimeout), 700);
    auto* english = Window().findChild<QAction*>(QStringLiteral("languageEnglishAction"));
    auto* korean = Window().findChild<QAction*>(QStringLiteral("languageKoreanAction"));
    ASSERT_NE(english, nullptr);
    ASSERT_NE(korean, nullptr);
    // Each entry is written in its own language, whichever one is installed, so that a user who
    // cannot read the current one still finds theirs.
    EXPECT_EQ(english->text(), QStringLiteral("English"));
    EXPECT_EQ(korean->text(), Utf8("한국어"));
    EXPECT_TRUE(korean->isChecked());

    english->trigger();
    EXPECT_EQ(guitest::ReadProfile(PlainText(kKeyLanguage)).toString(), QStringLiteral("en"));
    EXPECT_EQ(guitest::ReadProfile(PlainText(kKeyTxTimeout)).toInt(), 700);
    // The notice comes in the language just chosen, not in that of the running window: English
    // here although the window is Korean, and Korean after the second choice.
    ExpectMessage("The display language changes when the program is started again", false);
    EXPECT_EQ(Text(res::idc::Exit), Utf8("종료")); // this run keeps its language

    korean->trigger();
    ExpectMessage(kTextLanguageNextStart, false);
    EXPECT_EQ(guitest::ReadProfile(PlainText(kKeyLanguage)).toString(), QStringLiteral("ko"));
    // Back to English, so that the restart below reads a language other than the default from the
    // profile.
    english->trigger();

    // Stands in for leaving and starting the program: the old window goes, StartLanguage reads the
    // profile, and the window used after that shows the new language.
    CloseWindow();
    StartLanguage(std::nullopt);
    EXPECT_EQ(Text(res::idc::Exit), QStringLiteral("Exit"));
    EXPECT_TRUE(Window().findChild<QAction*>(QStringLiteral("languageEnglishAction"))->isChecked());
}

// Qt's own words follow the language: the message box's button.
struct BoxCase {
    Language language;
    const char* okText;
};

class MessageBoxLanguageTest : public LanguageTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxLanguageTest, OkButtonSpeaksTheLanguage)
{
    InstallLanguage(GetParam().language);
    SetMessageBoxHook({}); // the real box
    QString shown;
    // The caption is copied out while the box is open, as the box is gone once ShowMessageBox
    // returns. Capturing shown by reference works because the handler runs during that call.
    guitest::OnNextModal([&shown](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        shown = box->button(QMessageBox::Ok)->text();
        box->accept();
    });
    ShowMessageBox(&Window(), QtText(kTextNoAnswerBox), MessageIcon::Error);
    EXPECT_EQ(shown, Utf8(GetParam().okText));
}

INSTANTIATE_TEST_SUITE_P(Languages, MessageBoxLanguageTest,
                         ::testing::Values(BoxCase{Language::Korean, "확인"}, BoxCase{Language::English, "OK"}));

// --- Screen readers: every control named after its label --------------------

QString AccessibleName(QWidget* control)
{
    // Asks Qt's accessibility layer, which is what a screen reader gets, rather than reading a
    // property of the widget. A control without an interface gives an empty name and so fails as
    // an unnamed one.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    return face ? face->text(QAccessible::Name) : QString();
}

QString AccessibleValue(QWidget* control)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    return face ? face->text(QAccessible::Value) : QString();
}

// Each control a user reaches, by what a screen reader calls it; two buttons
// of the same name cannot be told apart.
void ExpectEveryControlNamed(QWidget& window)
{
    QStringList buttonNames;
    // findChildren goes down the whole tree, so it also returns inner widgets, such as the edit
    // field inside a list; the parent check below sorts those out.
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const bool button = qobject_cast<QAbstractButton*>(control) != nullptr;
        if (!button && !qobject_cast<QLineEdit*>(control) && !qobject_cast<QComboBox*>(control))
            continue;
        if (control->parentWidget() != &window)
            continue; // the parts of a list or a box
        const QString name = AccessibleName(control);
        EXPECT_FALSE(name.isEmpty()) << control->objectName().toStdString();
        // An & left in the name would be a mnemonic mark carried over from the caption, not part
        // of the words.
        EXPECT_FALSE(name.contains(u'&')) << name.toStdString();
        // Buttons alone need unique names. Several may share a short caption such as "Set", so the
        // name has to say more, as "Set User BPS 3" does.
        if (button) {
            EXPECT_FALSE(buttonNames.contains(name)) << name.toStdString();
            buttonNames << name;
        }
    }
}

struct AccessibleCase {
    Language language;
    std::vector<std::pair<int, const char*>> names; // control id, its name
    // Kept apart from the list above because this button is found by its object name and not by a
    // control id.
    const char* counterViewButton;
};

class AccessibleNameTest : public LanguageTest, public ::testing::WithParamInterface<AccessibleCase> {
protected:
    void SetUp() override
    {
        LanguageTest::SetUp();
        InstallLanguage(GetParam().language);
    }
};

TEST_P(AccessibleNameTest, MainWindowControlsAreNamedByTheirLabels)
{
    Window();
    ExpectEveryControlNamed(Window());
    for (const auto& [id, name] : GetParam().names)
        EXPECT_EQ(AccessibleName(Control(id)), Utf8(name)) << id;
    EXPECT_EQ(AccessibleName(Window().findChild<QWidget*>(QStringLiteral("counterViewButton"))),
              Utf8(GetParam().counterViewButton));
    // A list is named by its label and tells its entry as its value.
    auto* can1 = Control<QComboBox>(res::idc::Can1BpsList);
    // Name and value must stay apart: a list named after its current entry would tell the user the
    // chosen rate but not what the rate is for.
    EXPECT_EQ(AccessibleValue(can1), can1->currentText());
    EXPECT_NE(AccessibleName(can1), can1->currentText());
}

TEST_P(AccessibleNameTest, UserBpsDialogControlsAreNamedByTheirLabels)
{
    CBPSDlg dialog(&Window());
    guitest::OnNextModal([](QWidget* modal) {
        ExpectEveryControlNamed(*modal);
        // The labels are source texts put through QtText below, so one table serves both
        // languages; the main window's cases spell out their names per language instead.
        const std::pair<int, const char*> labels[] = {
            {res::idc::BpsBrpList, "BRP(= Baudrate Prescaler)"},
            {res::idc::BpsTs1List, "TS1(= Time Segment1)"},
            {res::idc::BpsTs2List, "TS2(= Time Segment2)"},
            {res::idc::BpsRate, "계산된 CAN BPS"},
            {res::idc::BpsSamplingPoint, "계산된 CAN Sampling Point"},
        };
        for (const auto& [id, label] : labels)
            EXPECT_EQ(AccessibleName(guitest::FindControl(modal, id)), QtText(label)) << id;
        static_cast<QDialog*>(modal)->reject();
    });
    dialog.exec();
}

// Indexes count from zero: UserBpsSet[2] belongs to User BPS 3, and Can1CounterFirst + 11 is the
// twelfth counter of CAN1, which relies on the counter ids being consecutive.
INSTANTIATE_TEST_SUITE_P(Languages, AccessibleNameTest,
                         ::testing::Values(AccessibleCase{Language::Korean,
                                                          {{res::idc::Can0CounterFirst, "CAN0 송신 완료 카운터"},
                                                           {res::idc::Can1CounterFirst + 11,
                                                            "CAN1 CRC 에러 발생 카운터"},
                                                           {res::idc::UserBpsSet[2], "User BPS 3 설정"},
                                                           {res::idc::UserBpsSummary[2], "User BPS 3"},
                                                           {res::idc::BrowseImage, "Firmware 이미지 파일 선택"},
                                                           {res::idc::ImagePath, "Firmware 이미지 파일"},
                                                           {res::idc::PortList, "RS232 시리얼 통신 포트"},
                                                           {res::idc::TxMailboxList, "CAN 송신 Mailbox 사용 개수"},
                                                           {res::idc::TxTimeout, "CAN 송신 Timeout(msec)"},
                                                           {res::idc::RxBufferCount, "CAN 수신 저장 버퍼 개수"},
                                                           {res::idc::Can1BpsList, "CAN 1채널 통신 속도"},
                                                           {res::idc::Logo, "Orvalen 로고"}},
                                                          "카운터 보기(K)"},
                                           AccessibleCase{Language::English,
                                                          {{res::idc::Can0CounterFirst, "CAN0 Tx complete"},
                                                           {res::idc::Can1CounterFirst + 11, "CAN1 CRC errors"},
                                                           {res::idc::UserBpsSet[2], "Set User BPS 3"},
                                                           {res::idc::UserBpsSummary[2], "User BPS 3"},
                                                           {res::idc::BrowseImage, "Choose firmware image"},
                                                           {res::idc::ImagePath, "Firmware image file"},
                                                           {res::idc::PortList, "RS232 serial port"},
                                                           {res::idc::TxMailboxList, "CAN Tx mailboxes"},
                                                           {res::idc::TxTimeout, "CAN Tx timeout (ms)"},
                                                           {res::idc::RxBufferCount, "CAN Rx buffers"},
                                                           {res::idc::Can1BpsList, "CAN1 bit rate"},
                                                           {res::idc::Logo, "Orvalen logo"}},
                                                          "Counter view"}),
                         [](const auto& info) { return std::string(LanguageCode(info.param.language)); });

// --- Fit: no text wider than its control ------------------------------------

using guitest::CheckLine;
using guitest::ExpectFits;
using guitest::Overflow;
using guitest::Overflows;

class FitTest : public LanguageTest, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override
    {
        LanguageTest::SetUp();
        InstallLanguage(GetParam());
    }
};

TEST_P(FitTest, MainWindow)
{
    // The link is opened first so that the texts filled in on connecting, such as the device
    // status, are measured along with the fixed captions.
    OpenLink();
    ExpectFits(Overflows(Window()));
}

// The texts the message line shows, each alone on the line.
TEST_P(FitTest, MessageLine)
{
    // The texts are handed to CheckLine along with the label, so no update, failed write or
    // refused image has to be played through to measure its message.
    const QLabel& line = *Control<QLabel>(res::idc::MessageLine);
    std::vector<Overflow> overflows;
    // Kept by hand and separate from TableTexts: a new text for the message line has to be added
    // here too, or its width goes unmeasured.
    for (const char* text :
         {kTextChoosePort, kTextLinkEstablished, kTextLinkReleased, kTextMonitorStarted, kTextMonitorStopped,
          kTextSettingsReadDone, kTextSettingsReadFailed, kTextSettingsWriteDone, kTextSettingsWriteFailed,
          kTextVersionReadOk, kTextCanResetOk, kTextCanResetFailed, kTextDeviceNoAnswer, kTextNotThisProduct,
          kTextChooseImage, kTextUpdateInProgress, kTextUpdateFailedUnknown, kTextLanguageNextStart})
        CheckLine(overflows, line, QtText(text));
    for (const auto& row : kImageLoadLines)
        CheckLine(overflows, line, QtText(row.line.text));
    for (const char* text : {kTextSettingsLoaded, kTextCompareNeedsLink, kTextCompareDone})
        CheckLine(overflows, line, QtText(text));
    ExpectFits(overflows);
}

TEST_P(FitTest, ModalDialogs)
{
    std::vector<Overflow> overflows;
    // Collects the overflows of the three dialogs in one list, which outlives them, and closes
    // each dialog so that its exec() returns. The cast requires every modal opened here to be a
    // QDialog.
    const auto check = [&overflows](QWidget* modal) {
        const std::vector<Overflow> found = Overflows(*modal);
        overflows.insert(overflows.end(), found.begin(), found.end());
        static_cast<QDialog*>(modal)->reject();
    };
    guitest::OnNextModal(check);
    CAboutDlg(&Window()).exec();
    // OnNextModal serves one modal window, so the handler is set again before each exec().
    guitest::OnNextModal(check);
    CBPSDlg(&Window()).exec();
    guitest::OnNextModal(check);
    CBitTimingAssistantDlg(&Window()).exec();
    ExpectFits(overflows);
}

// The progress dialog's line against every step the update reports.
TEST_P(FitTest, ProgressDialog)
{
    QDialog dialog;
    const widgets::ControlMap controls = widgets::BuildDialog(dialog, res::ProgressDialogTemplate());
    // Shown before the label is measured, so that the widths are those of a dialog on screen.
    dialog.show();
    const QLabel& line = *qobject_cast<QLabel*>(controls.value(res::idc::ProgressText));
    // The Korean table serves for both languages, as its texts are the keys that QtText translates
    // from.
    const UpdateTexts& u = kUpdateTextsKorean;
    std::vector<Overflow> overflows;
    for (const char* text :
         {u.checkRunning, u.checkRunningFailed, u.callBoot, u.callBootFailed, u.checkBoot, u.checkBootFailed, u.prepare,
          u.prepareFailed, u.erase, u.eraseFailed, u.flashing, u.flashingFailed, u.finish, u.finishFailed, u.checkApp,
          u.checkAppFailed, u.succeeded, u.workerNotStarted})
        CheckLine(overflows, line, QtText(text));
    ExpectFits(overflows);
}

TEST_P(FitTest, CounterView)
{
    Window().OnCounterView();
    // Lets the pending show and layout events run, so that the measuring sees the view's final
    // sizes.
    QCoreApplication::processEvents();
    ExpectFits(Overflows(*Window().CounterView()));
}

INSTANTIATE_TEST_SUITE_P(Languages, FitTest, ::testing::Values(Language::Korean, Language::English),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(LanguageCode(info.param));
                         });

} // namespace
