// The descriptions database lookup of the details dialog (by name, by type, unlisted), the
// frequency and category values, and the e-mail report's body and mailto address.
#include "core/common/errors.h"
#include "core/filters/typedetails.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

using namespace mtl;

// Tests how lookUpTypeDescription picks an entry from a profile-format database. The file name's
// section comes first, then the extension's, and the "Brak danych" section when neither applies.
// database() parses one shared database once, and each LookupCase supplies a name, a type and the
// five expected fields for the parametrised TypeLookup suite. Separate tests cover
// frequencyBarValue's 0 to 100 range, categoryPictureCode's single digit, and the report body and
// its mailto URI, which is decoded back with the local percentDecode.
const ProfileFile& database()
{
    static const ProfileFile db = ProfileFile::parse(
        "[index.dat]\r\n"
        "index.dat=Indeks pamięci podręcznej\r\n"
        "sygnatura=Przeglądarka\r\n"
        "pos=80\r\n"
        "typ=1\r\n"
        "[.dat]\r\n"
        ".dat=Plik danych\r\n"
        "sygnatura=Różne programy\r\n"
        "pos=20\r\n"
        "typ=6\r\n"
        "[pytajnik.log]\r\n"
        "pytajnik.log=?\r\n"
        "sygnatura=z nazwy\r\n"
        "pos=1\r\n"
        "typ=3\r\n"
        "[.log]\r\n"
        ".log=Raport programu\r\n"
        "sygnatura=Programy\r\n"
        "pos=55\r\n"
        "typ=3\r\n"
        "[.TMP]\r\n"
        ".TMP=Plik tymczasowy\r\n"
        "pos=90\r\n"
        "typ=2\r\n"
        "[Brak danych]\r\n"
        "Brak danych=Nieznany plik, brak go w bazie.\r\n"
        "sygnatura=Nieznana\r\n"
        "pos=0\r\n"
        "typ=5\r\n");
    return db;
}

// The what text becomes the name of each parametrised instance.
struct LookupCase {
    const char* what;
    const char* name;
    const char* type;
    TypeDescription expected;
};

class TypeLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(TypeLookup, GivesTheEntry)
{
    const LookupCase& c = GetParam();
    const TypeDescription found = lookUpTypeDescription(database(), c.name, c.type);
    EXPECT_EQ(found.description, c.expected.description);
    EXPECT_EQ(found.signature, c.expected.signature);
    EXPECT_EQ(found.frequency, c.expected.frequency);
    EXPECT_EQ(found.category, c.expected.category);
    EXPECT_EQ(found.unlisted, c.expected.unlisted);
}

// Texts and frequency come from the "Brak danych" section (pos=0), while category is "0" although
// that section says typ=5.
const TypeDescription kUnlisted{"Nieznany plik, brak go w bazie.", "Nieznana", "0", "0", true};

// The last argument turns each case's what into its instance name.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypeLookup,
    ::testing::Values(
        // The name's section wins whatever the type's says.
        LookupCase{"byName", "index.dat", ".dat", {"Indeks pamięci podręcznej", "Przeglądarka", "80", "1", false}},
        LookupCase{"byType", "inny.dat", ".dat", {"Plik danych", "Różne programy", "20", "6", false}},
        // A "?" under the name sends the lookup on; all four values come from the type.
        LookupCase{"questionMark", "pytajnik.log", ".log", {"Raport programu", "Programy", "55", "3", false}},
        // Letter case of names is not significant in either direction.
        LookupCase{"capitalsName", "INDEX.DAT", ".DAT", {"Indeks pamięci podręcznej", "Przeglądarka", "80", "1", false}},
        LookupCase{"lowerFindsCapitals", "a.tmp", ".tmp", {"Plik tymczasowy", "", "90", "2", false}},
        // Unknown everywhere: the texts of "Brak danych", its "typ" not read.
        LookupCase{"unknown", "x.qqq", ".qqq", kUnlisted},
        LookupCase{"noExtension", "plik", "", kUnlisted},
        LookupCase{"questionMarkNoType", "pytajnik.log", ".nic", kUnlisted}),
    [](const auto& param) { return std::string(param.param.what); });

TEST(TypeLookup, EmptyDatabaseGivesEmptyUnlistedTexts)
{
    // Even with nothing to read, category is still "0" and the entry is marked unlisted.
    const TypeDescription found = lookUpTypeDescription(ProfileFile{}, "a.tmp", ".tmp");
    EXPECT_TRUE(found.unlisted);
    EXPECT_EQ(found.description, "");
    EXPECT_EQ(found.frequency, "");
    EXPECT_EQ(found.category, "0");
}

TEST(FrequencyBar, WholeNumbersInRange)
{
    EXPECT_EQ(frequencyBarValue("0"), 0);
    EXPECT_EQ(frequencyBarValue("100"), 100);
    // Surrounding spaces are trimmed. A number out of range gives nullopt, while text that is not
    // a whole number, such as "4x" or "1.5", throws ConversionError.
    EXPECT_EQ(frequencyBarValue(" 42 "), 42);
    EXPECT_EQ(frequencyBarValue("150"), std::nullopt);
    EXPECT_EQ(frequencyBarValue("-1"), std::nullopt);
    for (const char* bad : {"", "abc", "4x", "1.5"}) {
        EXPECT_THROW(frequencyBarValue(bad), ConversionError) << bad;
    }
}

TEST(CategoryPicture, SingleDigitsOnly)
{
    EXPECT_EQ(categoryPictureCode("0"), 0);
    EXPECT_EQ(categoryPictureCode("9"), 9);
    // Only one bare digit passes: unlike frequencyBarValue, a leading space as in " 1" is refused,
    // and nothing throws.
    for (const char* other : {"", "10", "a", " 1", "-1"}) EXPECT_EQ(categoryPictureCode(other), std::nullopt) << other;
}

// Turns each %XY back into one byte. The check i + 3 <= size makes sure two characters follow the
// "%"; i += 2 plus the loop's ++i then steps past them. A "%" too close to the end is copied as it
// is.
std::string percentDecode(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 3 <= text.size()) {
            out += char(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

TEST(UnlistedReport, BodyHasTheFieldsAndEveryBlankIsAStar)
{
    // In the expected body each space in a field becomes "*", and every found path after the
    // #LISTA# marker ends with CR LF.
    UnlistedFileReport report{"a b.qqq", "12 KB", "/home/ja/moje pliki/a b.qqq", "Nieznana sygn", "2.1", "2026-12-01",
                              {"/home/ja/moje pliki/a b.qqq", "/tmp/x.tmp"}};
    EXPECT_EQ(unlistedFileReportBody(report),
              "Plik=<a*b.qqq>_Rozm=<12*KB>_Path=</home/ja/moje*pliki/a*b.qqq>_Sygn=<Nieznana*sygn>_BazWER=<2.1>"
              "_BazaDAT=<2026-12-01>#LISTA#/home/ja/moje*pliki/a*b.qqq\r\n/tmp/x.tmp\r\n");
    report.foundList.clear();
    // With no found paths, the body ends right at the marker.
    EXPECT_TRUE(unlistedFileReportBody(report).ends_with("#LISTA#"));
}

TEST(UnlistedReport, MailtoCarriesEveryCharacterOfTheBody)
{
    const std::string body = unlistedFileReportBody(
        {"a&b?c#d%e.qqq", "1 KB", "/dir &x/a&b?c#d%e.qqq", "s=t", "", "", {"/dir\nline/a&b?c#d%e.qqq", "ąę+€"}});
    const std::string uri = mailtoUri(kReportAddress, kReportSubject, body);
    const std::string head = "mailto:pomoc@kestrava.pl?Subject=Nowy_typ_pliku&Body=";
    ASSERT_TRUE(uri.starts_with(head)) << uri;
    const std::string encoded = uri.substr(head.size());
    // Nothing in the value can end it or start another header field, and nothing breaks the line.
    for (const char c : encoded) {
        // Only alphanumerics, the unreserved marks -._~, "*" and the "%" of an escape may appear
        // unencoded.
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || std::string_view("-._~*%").find(c) != std::string_view::npos)
            << "unencoded " << c;
    }
    // Decoding gives back the exact body, so the encoding loses no character.
    EXPECT_EQ(percentDecode(encoded), body);
    EXPECT_NE(encoded.find("%0A"), std::string::npos);
    EXPECT_NE(encoded.find("%26"), std::string::npos);
    EXPECT_NE(encoded.find("%C4%85"), std::string::npos);  // UTF-8, as RFC 6068 asks
}

} // namespace
