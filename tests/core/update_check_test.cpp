// The update check's decisions and texts: the server address, the version comparison, the
// information file, and each outcome of a whole check driven through an HTTP double, with
// every change of the display recorded in order.
#include "core/filters/updatecheck.h"

#include "core/common/sha256.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace mtl;
using namespace mtl::test;

// The text that every failed check must end with; expectFailureEnding compares the last message
// against it character for character, so a change to the program's wording has to be made here as
// well.
const char* const kFailureText =
    "Nie można połączyć się z serwerem aktualizacji !\nSprawdź połączenie z internetem i spróbuj ponownie.";
// The question asked when the published version is newer; the accepted path expects it as the
// first of two messages, with Yes/No buttons and an information icon.
const char* const kQuestionText =
    "Jest nowa wersja bazy !\nDodatkowe informacje przy linku aktualizacji.\n\nCzy chcesz ją pobrać ?";
// The warning shown after the installer has been started; it is the second and last message of a
// successful check.
const char* const kRestartText =
    "Aby można było korzystać z nowej bazy, wymagane jest ponowne uruchomienie Miotlarza.";
// The served addresses are built from this base with no trailing slash, while the fixture stores
// the base with one, so every check also goes through the slash that updateServerBase drops.
const std::string kBase = "https://aktualizacje.test";
// These are the only two addresses the double serves; a test that publishes nothing leaves both
// without an answer, and that is how the unreachable case fails.
const std::string kInfoUrl = kBase + "/download/update.dll";
const std::string kInstallerUrl = kBase + "/download/mtl_update";

// updateServerBase gives back the address to use, or nullopt to refuse it: an empty stored value
// falls back to the default, and one trailing slash is dropped.
TEST(UpdateServer, BaseAddressFromTheStoredValue)
{
    EXPECT_EQ(updateServerBase(""), std::string(kDefaultUpdateServer));
    EXPECT_TRUE(std::string(kDefaultUpdateServer).starts_with("https://"));
    EXPECT_EQ(updateServerBase("https://a.test/bazy"), "https://a.test/bazy");
    EXPECT_EQ(updateServerBase("https://a.test/bazy/"), "https://a.test/bazy");  // one final '/' tolerated
    // A numeric host with a port is kept exactly as written.
    EXPECT_EQ(updateServerBase("http://127.0.0.1:8080"), "http://127.0.0.1:8080");
    // The scheme is recognised in capitals too, and neither the scheme nor the host has its case
    // changed.
    EXPECT_EQ(updateServerBase("HTTPS://A.test"), "HTTPS://A.test");
    // Each of these must give nullopt: another scheme, no scheme, no host, an empty host before
    // the path, a file address, a space inside the path, and a CR LF pair.
    for (const char* bad : {"ftp://a.test", "a.test", "https://", "https:///x", "file:///etc", "https://a.test/x y",
                            "https://a.test/\r\nX: y"})
        EXPECT_EQ(updateServerBase(bad), std::nullopt) << bad;
    // Both download addresses are the base with a fixed path appended.
    EXPECT_EQ(updateInfoUrl("https://a.test"), "https://a.test/download/update.dll");
    EXPECT_EQ(updateInstallerUrl("https://a.test"), "https://a.test/download/mtl_update");
}

// comparePublished orders the two texts byte by byte, not as numbers. For "10" against "9" the
// first bytes '1' and '9' already decide, so the published "10" counts as Older and nothing is
// offered.
TEST(UpdateVersion, ComparesAsTextByCharacterCode)
{
    struct Case {
        const char* published;
        const char* installed;
        VersionOrder order;
    };
    // Each row reads "published compared with installed gives order". The last row's first text is
    // a two-byte UTF-8 sequence whose lead byte is above 'z', so it counts as Newer.
    const Case cases[] = {
        {"13", "12", VersionOrder::Newer},
        {"12", "12", VersionOrder::Same},
        {"11", "12", VersionOrder::Older},
        {"10", "9", VersionOrder::Older},  // the server's numbering relies on this
        {"9", "10", VersionOrder::Newer},
        {"1", "0", VersionOrder::Newer},    // damaged databases are offered any set
        {"", "0", VersionOrder::Older},     // an error page's empty number offers nothing
        {"12", "12a", VersionOrder::Older}, // a text that begins a longer one is the smaller
        {"B", "a", VersionOrder::Older},    // by code: upper case before lower case
        {"\xc5\x82", "z", VersionOrder::Newer},
    };
    for (const auto& c : cases)
        EXPECT_EQ(comparePublished(c.published, c.installed), c.order) << c.published << " vs " << c.installed;
}

// readUpdateInfo reads the file by profile rules. Section and key names match in any case ([VERS],
// Mode), and spaces and surrounding double quotes are stripped from values: " 13 " gives "13" and
// "\"812\"" gives "812". The date comes from the separate sygn section.
TEST(UpdateInfo, ReadWithTheProfileRulesAndShownInThreeLines)
{
    TempDir dir;
    writeFile(dir.path() / "update.dll", "[VERS]\r\nMode = 13 \r\ncode=2027.01\r\nsize=\"812\"\r\n"
                                         "sha256=" + std::string(64, 'A') + "\r\n[sygn]\r\ndata=2027-01-05\r\n");
    const UpdateInfo info = readUpdateInfo(dir.path() / "update.dll");
    EXPECT_EQ(info.mode, "13");
    EXPECT_EQ(info.code, "2027.01");
    EXPECT_EQ(info.size, "812");
    EXPECT_EQ(info.date, "2027-01-05");
    EXPECT_EQ(info.sha256, std::string(64, 'A'));
    // updateInfoText puts the date, then code and mode joined by '-', then the size followed by
    // kB, each on its own line; the size is shown exactly as read, with no conversion.
    EXPECT_EQ(updateInfoText(info), "Data bazy:      2027-01-05\nWersja bazy:   2027.01-13\nRozmiar:         812 kB");

    // An error page has none of the keys.
    writeFile(dir.path() / "update.dll", "<html><body>404 Not Found</body></html>");
    // With no keys present, every field is empty and only the fixed labels, the '-' and the kB
    // unit are left.
    EXPECT_EQ(updateInfoText(readUpdateInfo(dir.path() / "update.dll")),
              "Data bazy:      \nWersja bazy:   -\nRozmiar:          kB");
}

// isSha256Text accepts exactly 64 hex digits. downloadProgressText divides the bytes received by
// 1024 and rounds down: 5000 gives 4 kB and 1023 gives 0 kB, while the total is shown as passed.
TEST(UpdateInfo, ChecksumTextAndProgressText)
{
    EXPECT_TRUE(isSha256Text(std::string(64, 'f')));
    EXPECT_TRUE(isSha256Text(sha256Hex("x")));
    EXPECT_FALSE(isSha256Text(std::string(63, 'f')));
    EXPECT_FALSE(isSha256Text(std::string(65, 'f')));
    EXPECT_FALSE(isSha256Text(std::string(63, 'f') + "g"));
    EXPECT_FALSE(isSha256Text(""));
    EXPECT_EQ(downloadProgressText(5000, 4), "Pobrano 4 kB z 4 kB");
    EXPECT_EQ(downloadProgressText(1023, 4), "Pobrano 0 kB z 4 kB");
    EXPECT_EQ(downloadProgressText(1024, 4), "Pobrano 1 kB z 4 kB");
}

// The display as a list of what was done to it, in order.
class RecordingDisplay : public UpdateDisplay {
public:
    // Each setter logs one entry and also keeps the latest value, so a test can check both the
    // order of every change and the state at the end.
    void setInfo(const std::string& text) override { log("info=" + text); info = text; }
    void setInfoVisible(bool visible) override { log(visible ? "info shown" : "info hidden"); infoVisible = visible; }
    void setProgressLine(const std::string& text) override { log("line=" + text); line = text; }
    void setProgressLineVisible(bool visible) override { log(visible ? "line shown" : "line hidden"); lineVisible = visible; }
    void setProgressMaximum(int kb) override { log("max=" + std::to_string(kb)); maximum = kb; }
    void setProgressPosition(int kb) override { log("pos=" + std::to_string(kb)); position = kb; }
    void setProgressBarVisible(bool visible) override { log(visible ? "bar shown" : "bar hidden"); barVisible = visible; }
    void setStatusText(const std::string& text) override { log("status=" + text); status = text; }
    // Answers with the field as it is at the time of the call, so a test can change the installed
    // version between run and compareVersions.
    std::string installedVersion() const override { return installed; }

    void log(const std::string& entry) { calls.push_back(entry); }

    std::vector<std::string> calls;
    std::string installed = "12";
    // status starts as "untouched" so that a check which never sets the status can be told apart
    // from one that sets it.
    std::string info, line, status = "untouched";
    bool infoVisible = false, lineVisible = false, barVisible = false;
    int maximum = 100, position = 0;
};

// Wires an UpdateCheck to the fake platform. The stored address and the recorded waits are read
// through lambdas that capture the fixture, so a test can change stored before calling run.
struct CheckFixture : ::testing::Test {
    TestPlatform platform;
    RecordingDisplay display;
    std::vector<int> waits;
    std::string stored = kBase + "/";
    // The test of the accepted path expects a maximum of 4 and steps of whole kB for these 5000
    // bytes, because 5000 / 1024 rounds down to 4.
    std::string installer = std::string(5000, 'I');

    UpdateCheck makeCheck()
    {
        // The wait function records the milliseconds instead of sleeping: a successful check
        // leaves exactly one wait of 4000, and a failed one leaves none.
        return UpdateCheck({platform.fakeHttp, platform.dialogs, platform.shell, platform.pump,
                            platform.filtersFolder(), [this] { return stored; },
                            [this](int ms) { waits.push_back(ms); }},
                           display);
    }
    // size=5 is only the text that is shown; the installer actually served is 5000 bytes, so the
    // shown "5 kB" and the progress maximum of 4 differ.
    std::string infoFile(const std::string& mode, const std::string& sha256) const
    {
        return "[vers]\r\ncode=2027.01\r\nmode=" + mode + "\r\nsize=5\r\nsha256=" + sha256 +
               "\r\n[sygn]\r\ndata=2027-01-05\r\n";
    }
    // Publishes the installer's real digest, so the download verifies.
    void publish(const std::string& mode) { publish(mode, sha256Hex(installer)); }
    void publish(const std::string& mode, const std::string& sha256)
    {
        // Both addresses are served even where a test expects the installer never to be fetched;
        // fakeHttp.requested shows which ones actually were.
        platform.fakeHttp.serve(kInfoUrl, infoFile(mode, sha256));
        platform.fakeHttp.serve(kInstallerUrl, installer);
    }
    bool has(const std::string& name) const { return std::filesystem::exists(platform.filtersFolder() / name); }
    // Every failure must end the same way: the last message is the failure text with an error icon
    // under the program title, the status is reset, and the information, line and bar are all
    // cleared or hidden. An ASSERT here only returns from this helper.
    void expectFailureEnding()
    {
        ASSERT_FALSE(platform.dialogs.messages.empty());
        const auto& last = platform.dialogs.messages.back();
        EXPECT_EQ(last.text, kFailureText);
        EXPECT_EQ(last.icon, MessageIcon::Error);
        EXPECT_TRUE(last.title.starts_with("Aktualizacja bazy - Miotlarz 9.0 Pro"));
        EXPECT_EQ(display.status, "Bazy załadowane - OK");
        EXPECT_EQ(display.info, "");
        EXPECT_FALSE(display.infoVisible);
        EXPECT_FALSE(display.lineVisible);
        EXPECT_FALSE(display.barVisible);
    }
};

TEST_F(CheckFixture, NewerAcceptedDownloadsVerifiesStartsAndCleansUp)
{
    publish("13");
    platform.dialogs.answers = {MessageAnswer::Yes};
    std::vector<std::string> atStart;
    // Runs at the moment of the start, while the installer still exists, so that its content and
    // mode can be checked there.
    platform.shell.onStartIn = [&](const FakeShell::Start& start) {
        atStart.push_back(readFile(start.program));
        struct stat info {};
        ASSERT_EQ(::stat(start.program.c_str(), &info), 0);
        EXPECT_TRUE(info.st_mode & S_IXUSR);
        EXPECT_FALSE(info.st_mode & (S_ISUID | S_ISGID));
        EXPECT_FALSE(has("update.dll"));  // removed before the installer starts
        EXPECT_EQ(display.info, "\nInstalowanie nowej bazy...");
    };
    makeCheck().run();

    EXPECT_EQ(platform.fakeHttp.requested, (std::vector<std::string>{kInfoUrl, kInstallerUrl}));
    ASSERT_EQ(platform.shell.startedIn.size(), 1u);
    EXPECT_EQ(platform.shell.startedIn[0].program, (platform.filtersFolder() / "mtl_update").string());
    EXPECT_EQ(platform.shell.startedIn[0].parameter, "");
    // The working folder is passed with a trailing '/'.
    EXPECT_EQ(platform.shell.startedIn[0].workingFolder, platform.filtersFolder().string() + "/");
    EXPECT_EQ(atStart, std::vector<std::string>{installer});
    EXPECT_EQ(waits, std::vector<int>{4000});
    ASSERT_EQ(platform.dialogs.messages.size(), 2u);
    EXPECT_EQ(platform.dialogs.messages[0].text, kQuestionText);
    EXPECT_EQ(platform.dialogs.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(platform.dialogs.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(platform.dialogs.messages[1].text, kRestartText);
    EXPECT_EQ(platform.dialogs.messages[1].icon, MessageIcon::Warning);
    EXPECT_FALSE(has("update.dll"));
    EXPECT_FALSE(has("mtl_update"));

    // The whole display history in order. The maximum is set only after the response has arrived,
    // and the 4 kB pair appears twice before the installing text.
    const std::vector<std::string> expected = {
        "info=\nCzekaj... trwa sprawdzanie bazy\nna serwerze uaktualnień",
        "info=Data bazy:      2027-01-05\nWersja bazy:   2027.01-13\nRozmiar:         5 kB",
        "info shown",
        "pos=0",
        "bar shown",
        "line=",
        "line shown",
        "info=\nPobieranie bazy z serwera...\nMoże to chwilę potrwać.",
        "line=Łączenie z serwerem...",
        "line=Czekanie na odpowiedź...",
        "max=4",
        "line=Pobrano 1 kB z 4 kB", "pos=1",
        "line=Pobrano 2 kB z 4 kB", "pos=2",
        "line=Pobrano 3 kB z 4 kB", "pos=3",
        "line=Pobrano 4 kB z 4 kB", "pos=4",
        "line=Pobrano 4 kB z 4 kB", "pos=4",
        "info=\nInstalowanie nowej bazy...",
        "info=\nAktualizacja zakończona...\nUruchom ponownie Miotlarz",
        "line hidden",
        "bar hidden",
    };
    EXPECT_EQ(display.calls, expected);
    EXPECT_EQ(display.status, "untouched");  // the status is left alone on success
}

// Installed "0" against published "1" counts as Newer, so the question is asked. Answering No
// fetches nothing more, resets the status, clears the texts and deletes update.dll.
TEST_F(CheckFixture, DeclinedDownloadResetsTheStatusAndRemovesTheInformation)
{
    publish("1");
    display.installed = "0";  // the damaged databases' number
    platform.dialogs.answers = {MessageAnswer::No};
    makeCheck().run();
    EXPECT_EQ(platform.fakeHttp.requested, std::vector<std::string>{kInfoUrl});
    EXPECT_EQ(platform.dialogs.texts(), std::vector<std::string>{kQuestionText});
    EXPECT_EQ(display.status, "Bazy załadowane - OK");
    EXPECT_EQ(display.info, "");
    EXPECT_EQ(display.line, "");
    EXPECT_FALSE(display.barVisible);
    // The information text is cleared, but its area stays visible after a No.
    EXPECT_TRUE(display.infoVisible);
    EXPECT_FALSE(has("update.dll"));
    EXPECT_TRUE(platform.shell.startedIn.empty());
}

// For the same version, the information shows the up-to-date text while the message is open and is
// cleared afterwards; the status is left untouched.
TEST_F(CheckFixture, SameVersionSaysSoAndRemovesTheInformation)
{
    publish("12");
    std::string infoDuringMessage;
    // Captures the information text at the moment the message is shown, which is the only point
    // where the intermediate text can be seen.
    platform.dialogs.onMessage = [&](const MessageRequest&) { infoDuringMessage = display.info; };
    makeCheck().run();
    ASSERT_EQ(platform.dialogs.messages.size(), 1u);
    EXPECT_EQ(platform.dialogs.messages[0].text, "Posiadasz aktualną bazę filtrów.");
    EXPECT_EQ(platform.dialogs.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(infoDuringMessage, "\nBaza filtrów jest aktualna");
    EXPECT_EQ(display.info, "");
    EXPECT_TRUE(display.infoVisible);
    EXPECT_FALSE(display.lineVisible);
    EXPECT_FALSE(display.barVisible);
    EXPECT_FALSE(has("update.dll"));
    EXPECT_EQ(display.status, "untouched");
}

// "10" against "9" is Older by text order, so nothing is asked, the published data stays on the
// display and update.dll is kept.
TEST_F(CheckFixture, OlderVersionKeepsThePublishedDataAndTheFile)
{
    publish("10");
    display.installed = "9";
    makeCheck().run();
    EXPECT_TRUE(platform.dialogs.messages.empty());
    EXPECT_EQ(display.info, "Data bazy:      2027-01-05\nWersja bazy:   2027.01-10\nRozmiar:         5 kB");
    EXPECT_TRUE(display.infoVisible);
    EXPECT_TRUE(has("update.dll"));
    EXPECT_EQ(platform.fakeHttp.requested, std::vector<std::string>{kInfoUrl});
}

// run keeps the values it read; compareVersions compares them again against installedVersion,
// which now gives "10" and therefore Same.
TEST_F(CheckFixture, ValuesStayForTheHiddenComparisonStep)
{
    publish("10");
    display.installed = "9";
    UpdateCheck check = makeCheck();
    check.run();
    EXPECT_EQ(check.published().mode, "10");
    display.installed = "10";
    check.compareVersions();  // the hidden "Upd" button
    EXPECT_EQ(platform.dialogs.texts(), std::vector<std::string>{"Posiadasz aktualną bazę filtrów."});
}

// Nothing is published, so the double has no answer for kInfoUrl; the check ends in the failure
// state with that one message only.
TEST_F(CheckFixture, UnreachableServerEndsInTheFailureMessage)
{
    makeCheck().run();
    expectFailureEnding();
    EXPECT_EQ(platform.dialogs.messages.size(), 1u);
    EXPECT_FALSE(has("update.dll"));
}

// updateServerBase refuses the ftp address, so the check fails before any request is made.
TEST_F(CheckFixture, AddressThatIsNotHttpIsAFailureWithoutAnyRequest)
{
    stored = "ftp://aktualizacje.test";
    makeCheck().run();
    expectFailureEnding();
    EXPECT_TRUE(platform.fakeHttp.requested.empty());
}

// On a digest mismatch the downloaded installer is deleted and there is no wait and no start;
// update.dll, written earlier, is kept.
TEST_F(CheckFixture, ChecksumMismatchRemovesTheInstallerAndStartsNothing)
{
    publish("13", sha256Hex("something else"));
    platform.dialogs.answers = {MessageAnswer::Yes};
    makeCheck().run();
    expectFailureEnding();
    EXPECT_TRUE(platform.shell.startedIn.empty());
    EXPECT_TRUE(waits.empty());
    EXPECT_FALSE(has("mtl_update"));
    EXPECT_TRUE(has("update.dll"));  // files written before the failure stay
}

// The digest comparison ignores the case of the hex digits.
TEST_F(CheckFixture, ChecksumInCapitalsMatches)
{
    std::string upper = sha256Hex(installer);
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    publish("13", upper);
    platform.dialogs.answers = {MessageAnswer::Yes};
    makeCheck().run();
    EXPECT_EQ(platform.shell.startedIn.size(), 1u);
}

// An empty digest, 63 characters, or 64 characters that are not hex all fail once the information
// file has been read, so the installer is never requested. The records are cleared each time round
// because the fixture is shared by the whole loop.
TEST_F(CheckFixture, MissingOrMalformedChecksumFailsBeforeTheDownload)
{
    for (const std::string& sha : {std::string(), std::string(63, 'a'), std::string(64, 'z')}) {
        SCOPED_TRACE(sha);
        platform.fakeHttp.requested.clear();
        platform.dialogs.messages.clear();
        publish("13", sha);
        platform.dialogs.answers = {MessageAnswer::Yes};
        makeCheck().run();
        expectFailureEnding();
        EXPECT_EQ(platform.fakeHttp.requested, std::vector<std::string>{kInfoUrl});
        EXPECT_TRUE(platform.shell.startedIn.empty());
    }
}

TEST_F(CheckFixture, InstallerWithoutContentLengthIsAFailure)
{
    publish("13");
    // contentLength is optional in the double's answer; reset drops it for this one address only.
    platform.fakeHttp.answers[kInstallerUrl].contentLength.reset();
    platform.dialogs.answers = {MessageAnswer::Yes};
    makeCheck().run();
    expectFailureEnding();
    EXPECT_FALSE(has("mtl_update"));
    EXPECT_TRUE(platform.shell.startedIn.empty());
    // The line had reached the answer before the failure hid it.
    EXPECT_EQ(display.line, "Czekanie na odpowiedź...");
}

// The information file is read even without a content length, unlike the installer.
TEST_F(CheckFixture, InformationWithoutContentLengthIsRead)
{
    publish("12");
    platform.fakeHttp.answers[kInfoUrl].contentLength.reset();
    makeCheck().run();
    EXPECT_EQ(platform.dialogs.texts(), std::vector<std::string>{"Posiadasz aktualną bazę filtrów."});
}

// The answer breaks after its headers have been sent.
TEST_F(CheckFixture, BrokenDownloadIsAFailure)
{
    publish("13");
    platform.fakeHttp.answers[kInstallerUrl].failAfterHeaders = true;
    platform.dialogs.answers = {MessageAnswer::Yes};
    makeCheck().run();
    expectFailureEnding();
    EXPECT_TRUE(platform.shell.startedIn.empty());
}

// run does not run again while a check is already running: the nested run and install inside the
// open question do nothing, so one request goes out, the hook runs once, and running() is false
// after the outer run has returned.
TEST_F(CheckFixture, SecondStartWhileRunningIsIgnored)
{
    publish("13");
    UpdateCheck check = makeCheck();
    int nested = 0;
    platform.dialogs.onMessage = [&](const MessageRequest&) {
        ++nested;
        check.run();  // a click on the link while the question is open
        check.install();
    };
    platform.dialogs.answers = {MessageAnswer::No};
    check.run();
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(platform.fakeHttp.requested.size(), 1u);
    EXPECT_FALSE(check.running());
}

} // namespace
