/*
 * Renders the HTML report of a run, together with the helpers the per-file tables also use: text
 * escaping, the report's Polish date and the report's file name. htmlReportLines builds the page
 * as a list of entries, with values from ReportValues and the count of reported records. The
 * per-file tables are joined with CR LF into one entry, or replaced by a note when the report
 * option is off. htmlReportBytes joins the entries and converts the UTF-8 text to code page 1250,
 * the charset the page declares.
 */
#include "core/results/htmlreport.h"

#include "core/common/linelist.h"
#include "core/common/textcodec.h"
#include "core/common/timestamp.h"

#include <cstdio>

namespace mtl {

namespace {

// The maker's own addresses, as the program stores them at exit.
constexpr const char* kMakerMail = "pomoc@kestrava.pl";
constexpr const char* kMakerSite = "http://www.kestrava.pl";

// The month names in reportDate, indexed by month minus one.
constexpr const char* kMonths[] = {"styczeń", "luty",     "marzec",   "kwiecień", "maj",      "czerwiec",
                                   "lipiec",  "sierpień", "wrzesień", "październik", "listopad", "grudzień"};

// Counter values are escaped and set in the style5 span; the per-file tables use style6 instead.
std::string value(const std::string& text) { return "<span class=\"style5\">" + escapeHtml(text) + "</span>"; }

} // namespace

// Replaces &, <, > and the double quote with entities, so the result can stand in page text or
// inside a double-quoted attribute. Example: a<b&"c" becomes a&lt;b&amp;&quot;c&quot;.
std::string escapeHtml(std::string_view text)
{
    std::string escaped;
    // Reserving the input size covers text without escapes in one allocation.
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string reportDate(const DateTime& when)
{
    char day[8];
    // snprintf never writes past the eight bytes, so an unusually wide day is cut short rather
    // than overrunning the buffer.
    std::snprintf(day, sizeof day, "%02d", when.day);
    // A month outside 1 to 12 is shown as styczeń rather than indexing outside the table. Example:
    // day 5, month 3 gives "05 marzec " followed by the year.
    const int month = when.month >= 1 && when.month <= 12 ? when.month : 1;
    return std::string(day) + " " + kMonths[month - 1] + " " + std::to_string(when.year);
}

std::vector<std::string> htmlReportLines(const ReportValues& v, const DeletionRecords& records)
{
    // The title is escaped once and reused in the page title, the heading, the version row and the
    // footer.
    const std::string title = escapeHtml(v.title);
    // The files-deleted-now row counts the records kept for the report (reportedCount), not every
    // deletion of the run.
    std::vector<std::string> lines{
        "<HTML>",
        "<HEAD>",
        "<META NAME=\"GENERATOR\" CONTENT=\"Miotlarz\">",
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1250\">",
        "</HEAD>",
        "<STYLE>",
        "A { text-decoration: none }",
        "A:hover { text-decoration: underline }",
        "TD { font: 80% verdana, arial; color: #000000; vertical-align: text-center; text-align: left }",
        "TD.cr { font: 80% verdana, arial; color: #000000; vertical-align: text-center; text-align: right }",
        "TD.cc { font: 80% verdana, arial; color: #000000; vertical-align: text-center; text-align: center }",
        "TD.pt { font: bold 140% verdana, arial; color: #000080; vertical-align: text-center }",
        "TD.dt { font: bold 110% verdana, arial; color: #000080; vertical-align: text-center }",
        ".style2 {",
        "\tfont-size: x-small;",
        "\tcolor: #9900FF;",
        "}",
        ".style5 {color: #990066}",
        ".style6 {color: #0000FF}",
        "</STYLE>",
        "<TITLE>Raport usuniętych plików: " + title + "</TITLE>",
        "<BODY BGCOLOR=\"#FFFFFF\">",
        "",
        "<TABLE WIDTH=100%>",
        "  <TD CLASS=pt><div align=\"left\"></div>",
        "    <div align=\"center\">" + title + " - Raport usuniętych plików </div>",
        "  <TR>",
        "    <TD><HR>",
        "</TABLE>",
        "<p>&nbsp;</p>",
        "<TABLE WIDTH=100%>",
        "  <TD CLASS=pt><div align=\"left\">Informacje o raporcie:</div>",
        "<TR><TD><HR></TABLE><TABLE><TR><TD width=\"9\"><TD width=\"9\">",
        "  <TD width=\"211\">Wersja aplikacji:",
        "  <TD width=\"724\">" + title,
        "<TR><TD><TD>",
        "  <TD width=\"211\">Data sygnatur:",
        "  <TD width=\"724\">" + escapeHtml(v.signatureDate) + ",   " + escapeHtml(v.signatureCode)
            + escapeHtml(v.signatureMode),
        "<TR><TD><TD>",
        "  <TD>Kontakt z autorem programu:&nbsp;&nbsp;",
        std::string("  <TD><A HREF=\"mailto:") + kMakerMail + "\">" + kMakerMail + "</A>",
        "  <TR><TD><TD>",
        "  <TD>Oficjalna Strona programu:",
        std::string("  <TD><A HREF=\"") + kMakerSite + "\">" + kMakerSite + "</A>",
        "  <TR><TD><TD>",
        "  <TD>Raport wygenerowano:",
        "  <TD><span class=\"style5\">" + reportDate(v.generated) + ",    " + longTime(v.generated) + "</span>",
        "<TR><TD><TD>",
        "<TR>",
        "  <TD>",
        "  <TD>",
        "  <TD>",
        "    <p>&nbsp;</p>",
        "  <TR><TD><TD>",
        "  <TD> Znaleziono teraz plików:",
        "  <TD>" + value(v.found),
        "<TR><TD><TD>",
        "  <TD> Rozmiar plików:&nbsp;&nbsp;",
        "  <TD>" + value(v.foundSize),
        "<TR><TD><TD>",
        "  <TD> Zignorowano:&nbsp;&nbsp;",
        "  <TD>" + value(v.ignored),
        "<TR><TD><TD>",
        "  <TD> Podejrzanych:&nbsp;&nbsp;",
        "  <TD>" + value(v.suspicious),
        "<TR><TD><TD>",
        "  <TD> Usunięto teraz KB:&nbsp;&nbsp;",
        "  <TD>" + value(v.deletedNowSize),
        "<TR><TD><TD>",
        "  <TD> Usunięto teraz plików:&nbsp;",
        "  <TD>" + value(std::to_string(records.reportedCount())),
        "  <TR><TD><TD>",
        "  <TD> Usunięto wszystkich plików:",
        "   <TD>" + value(v.deletedFiles),
        "  <TR><TD><TD>",
        "  <TD> Przeprowadzonych skanowań:",
        "  <TD>" + value(v.scans),
        "  <TR>",
        "    <TD>",
        "   <TD>",
        "    <TD> <p>Suma rozmiaru wszystkich skasowanych plików: </p>",
        "    <TD><span class=\"style5\">" + escapeHtml(v.deletedBytes) + " bajtów</span>",
        "  <TR>",
        "    <TD>",
        "    <TD>",
        "    <TD> Zaokrąglona suma wszystkich skasowanych plików:",
        "    <TD>" + value(v.deletedSize),
        "  <TR>",
        "    <TD>",
        "    <TD>",
        "    <TD> Czas skanowania:",
        "    <TD>" + value(v.scanTime),
        "  <TR><TD><TD>",
        "    <TD> Ostatnio skanowano dnia:",
        "    <TD>" + value(v.lastScan),
        "  </TABLE>",
        "<BR><BR>",
        "",
        "<TABLE WIDTH=100%>",
        "  <TD CLASS=pt> Lista usuniętych plików:",
        "<TR><TD><HR></TABLE>",
    };
    // With the option on, every reported table is joined into a single entry with CR LF endings;
    // when no records were reported, that entry is empty.
    if (v.reportOption) {
        std::string tables;
        records.forEachReported([&tables](const DeletionRecord& record) {
            for (const std::string& line : htmlTableLines(record)) {
                tables += line;
                tables += "\r\n";
            }
        });
        lines.push_back(std::move(tables));
    } else {
        // With the option off, two notice lines take the list's place, and records kept for the
        // report are not shown.
        lines.push_back("Opcja \"Włącz możliwość tworzenia raportów HTML\" jest wyłączona !");
        lines.push_back("Przejdź do Ustawień w Miotlarzu i zaznacz powyższą opcję.");
    }
    lines.insert(lines.end(), {"<HR>",
                               "<div align=\"right\"><span class=\"style2\">Raport przygotował program " + title
                                   + " - Kestrava</span><BR>",
                               "</div>", "</BODY>", "</HTML>"});
    return lines;
}

std::string htmlReportBytes(const ReportValues& values, const DeletionRecords& records)
{
    // Escaping and joining work on UTF-8 text; the conversion to code page 1250 comes last, over
    // the whole page.
    return utf8ToCp1250Html(formatLineList(htmlReportLines(values, records)));
}

std::filesystem::path reportPath(std::string_view chosenName, std::string_view stamp)
{
    // Example: chosen name "/tmp/raport" and stamp S give "/tmp/raport_S.htm"; the chosen name is
    // used as given, folder included.
    std::string path(chosenName);
    path += "_";
    path += stamp;
    path += ".htm";
    return path;
}

} // namespace mtl
