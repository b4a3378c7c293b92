// miotlarz-cli scan: the program's search engine for scripts. Prints the full path of every
// accepted entry on standard output in report order (escaped, one a line, or with --null as
// exact bytes each ended by NUL), and the walk's statistics as the last line of standard error.
#include "commands.h"
#include "output.h"

#include "core/common/errors.h"
#include "core/common/linelist.h"
#include "core/filters/scanmodes.h"
#include "core/platform/eventpump.h"
#include "core/platform/programfolder.h"
#include "core/scan/easyfilesearch.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace cli {

namespace {

// The text ends with "scan modes:" so that usageText can append each mode's key on that same line.
constexpr const char* usage =
    "usage: miotlarz-cli scan [--mode KEY | --masks FILE] [--exclude FILE] [--options N]\n"
    "                         [--size-le BYTES | --size-ge BYTES] [--date KIND:FIRST[:SECOND]] [--null] ROOT\n"
    "       miotlarz-cli scan --help | -h\n"
    "Prints the full path of every entry found, in the order the program reports them, and the\n"
    "walk's statistics as the last line of standard error. A ROOT that begins with '-' is\n"
    "written as ./-NAME.\n"
    "  --mode KEY      the masks of a scan mode, by its setting name (listed below)\n"
    "  --masks FILE    the masks of a line list file (default: *.*)\n"
    "  --exclude FILE  masks of names to leave out, from a line list file\n"
    "  --options N     sum of 1 subfolders, 2 read-only, 4 hidden, 8 system, 16 folder names,\n"
    "                  32 archive, 64 files without attributes (default 111)\n"
    "  --size-le BYTES, --size-ge BYTES  only entries at most / at least that big\n"
    "  --date KIND:FIRST[:SECOND]  KIND before, after, same (one date) or between (two);\n"
    "                  dates as yyyy-mm-dd, compared with any of the entry's three dates\n"
    "  --null          each path as its exact bytes ended by a NUL byte, for scripts; without it\n"
    "                  one path a line, control characters and bytes that are not UTF-8 escaped\n"
    "                  as \\n, \\t, \\r, \\\\ and \\xHH (valid UTF-8 is printed as it is)\n"
    "exit status: 0 every folder listed, 1 stopped at a folder that cannot be listed or the\n"
    "             output could not be written, 2 usage error or invalid mask\n"
    "scan modes:";

// The fixed text is followed by every key from mtl::scanModes(), each after a space. It is printed
// for help on standard output and after a usage error on standard error.
std::string usageText()
{
    std::string text = usage;
    for (const auto& mode : mtl::scanModes()) text += " " + std::string(mode.key);
    return text + "\n";
}

// Thrown by the parsing helpers and by configure. scanCommand turns it into the message, the help
// text and exit status 2.
struct UsageError {
    std::string text;
};

// std::from_chars must consume the whole text. Leading spaces, a '+', trailing characters and
// values out of Number's range all fail, and for an unsigned Number a minus sign fails too. For
// example, "12x" stops at 'x', so end is not the text's end and the error names `what`.
template <typename Number>
Number parseNumber(std::string_view text, std::string_view what)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw UsageError{std::string(what) + " must be a whole number: '" + shown(text) + "'"};
    return value;
}

mtl::DateTime parseDate(std::string_view text)
{
    const auto bad = [&] { return UsageError{"a date must be written yyyy-mm-dd: '" + shown(text) + "'"}; };
    // Length, dashes and digits are checked first, so parseNumber never fails on the slices below.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') throw bad();
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') throw bad();
    const int year = parseNumber<int>(text.substr(0, 4), "year");
    const int month = parseNumber<int>(text.substr(5, 2), "month");
    const int day = parseNumber<int>(text.substr(8, 2), "day");
    static constexpr int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > monthDays[month - 1]) throw bad();
    // February is given 29 days in the table so that one table serves every year, and the 29th is
    // then refused in years that are not leap. 1900 is divisible by 100 but not by 400, so its
    // 29th is refused; 2000's is accepted.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && day == 29 && !leap) throw bad();
    return mtl::DateTime{year, month, day};
}

void applyDate(mtl::TEasyFileSearch& search, std::string_view spec)
{
    // Splits on every colon and keeps empty pieces. "before:X" gives {"before","X"}, and "before:"
    // gives {"before",""}, which parseDate refuses. Text without a colon still gives one piece, so
    // parts[0] always exists.
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t colon = spec.find(':', start);
        parts.push_back(spec.substr(start, colon == std::string_view::npos ? colon : colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    const std::string_view kind = parts[0];
    const bool between = kind == "between";
    if (!between && kind != "before" && kind != "after" && kind != "same")
        throw UsageError{"--date: KIND is one of before, after, same, between, not '" + shown(kind) + "'"};
    // The kind is checked before the count, so a bad kind is the error reported first. "between"
    // needs three pieces and the other kinds need two.
    if (parts.size() != (between ? 3u : 2u))
        throw UsageError{between ? "--date between needs two dates" : "--date " + shown(kind) + " needs one date"};
    search.FilterKind.include(mtl::fkFilterOnDate);
    search.DateFilterKind = between ? mtl::dfkBetween
                            : kind == "before" ? mtl::dfkBefore
                            : kind == "after"  ? mtl::dfkAfter
                                               : mtl::dfkSame;
    search.DateFilterFirstDate = parseDate(parts[1]);
    if (between) search.DateFilterSecondDate = parseDate(parts[2]);
}

std::vector<std::string> modeMasks(std::string_view key)
{
    // For an unknown key, the message lists every known key.
    const mtl::ScanMode* mode = mtl::findScanMode(key);
    if (!mode) {
        std::string known;
        for (const auto& m : mtl::scanModes()) known += " " + std::string(m.key);
        throw UsageError{"unknown scan mode '" + shown(key) + "'; the modes are:" + known};
    }
    // A list file that cannot be read raises mtl::Error, which scanCommand reports with status 2.
    return mtl::readLineList(cli::programFolder() / "Filtry" / std::string(mode->file));
}

// Raised from the report handler to end the walk once standard output cannot be written.
struct OutputFailed {};

// Configures the engine from the arguments; throws UsageError.
void configure(mtl::TEasyFileSearch& search, Args args, NameStyle& style)
{
    std::optional<std::string> root;
    bool masksGiven = false, sizeGiven = false, dateGiven = false;
    // Arguments are read left to right. The value lambda advances i, so an option's value is never
    // taken as ROOT or as another option, even when it starts with '-'.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        auto value = [&]() -> std::string_view {
            if (i + 1 >= args.size()) throw UsageError{std::string(arg) + " needs a value"};
            return args[++i];
        };
        if (arg == "--mode" || arg == "--masks") {
            // --mode and --masks share one flag, so giving both, or either one twice, is an error.
            if (masksGiven) throw UsageError{"give either --mode or --masks, once"};
            masksGiven = true;
            const std::string_view given = value();
            search.setFileNames(arg == "--mode" ? modeMasks(given) : mtl::readLineList(std::string(given)));
        } else if (arg == "--exclude") {
            search.setExcludedFiles(mtl::readLineList(std::string(value())));
        } else if (arg == "--options") {
            const auto bits = parseNumber<unsigned>(value(), "--options");
            // 127 is the sum of all seven values, 1 through 64.
            if (bits > 127) throw UsageError{"--options is a sum of the values 1 to 64, at most 127"};
            search.SearchOptions = mtl::TOptions::fromBits(bits);
        } else if (arg == "--size-le" || arg == "--size-ge") {
            if (sizeGiven) throw UsageError{"give either --size-le or --size-ge, once"};
            sizeGiven = true;
            search.FilterKind.include(mtl::fkFilterOnSize);
            search.SizeFilterKind = arg == "--size-le" ? mtl::sfkSmallerOrEqualTo : mtl::sfkBiggerOrEqualTo;
            search.SizeFilterSize = parseNumber<std::int64_t>(value(), std::string(arg));
        } else if (arg == "--date") {
            if (dateGiven) throw UsageError{"give --date once"};
            dateGiven = true;
            applyDate(search, value());
        } else if (arg == "--null") {
            style = NameStyle::Null;
        } else if (arg.starts_with("-") && arg != "-") {
            throw UsageError{"unknown option " + shown(arg)};
        } else {
            if (root) throw UsageError{"give one ROOT folder"};
            root = std::string(arg);
        }
    }
    // ROOT is checked only after the loop, so it may stand anywhere among the options.
    if (!root) throw UsageError{"ROOT folder missing"};
    search.RootPath = *root;
}

} // namespace

int scanCommand(Args args)
{
    // Help is looked for before any parsing and in every position, so it wins over any usage
    // error, even where it would be an option's value.
    for (const std::string_view arg : args) {
        if (isHelpOption(arg)) {
            out(usageText());
            return 0;
        }
    }
    mtl::NoEventPump pump;
    mtl::TEasyFileSearch search(pump);
    // 111 is 1+2+4+8+32+64: every option but 16, folder names.
    search.SearchOptions = mtl::TOptions::fromBits(111);
    NameStyle style = NameStyle::Escaped;
    try {
        configure(search, args, style);
    } catch (const UsageError& error) {
        errFormat("miotlarz-cli scan: %s\n", error.text.c_str());
        err(usageText());
        return 2;
    } catch (const mtl::Error& error) {  // a mask list that cannot be read
        errFormat("miotlarz-cli scan: %s\n", error.what());
        return 2;
    }

    // Paths are written through one large buffer: a scan prints many short lines.
    static char buffer[1 << 16];
    // setvbuf must come before any other operation on stdout, so it is called before the walk
    // writes its first path. The buffer is static so it stays valid for as long as stdout uses it.
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    std::string lastFolder;
    mtl::TStatistics statistics;
    // Only the folder entered last is kept; it names the folder in the message when the walk stops
    // early.
    search.OnChangeFolder = [&](const std::string& folder) { lastFolder = folder; };
    std::string path;
    // path is reused for every entry so it keeps one allocation. style is copied because configure
    // has already fixed it.
    search.OnFileFound = [&path, style](const mtl::TFileInformations& info) {
        path.assign(info.Path).append(info.Name);
        // Nobody reads what follows: the walk ends here rather than run on for nothing.
        if (!outName(path, style)) throw OutputFailed{};
    };
    // The statistics are kept so they can be printed after Execute returns, even when the walk
    // stops early.
    search.OnStatistics = [&](const mtl::TStatistics& stats) { statistics = stats; };

    bool complete;
    try {
        // Execute answers false when a folder could not be listed. Exceptions thrown by the
        // handlers above come out through it.
        complete = search.Execute();
    } catch (const mtl::InvalidMaskError& error) {
        // Paths already found are written out before the error text, so a script gets everything
        // found up to the bad mask.
        std::fflush(stdout);
        errFormat("%s\n", error.what());
        return 2;
    } catch (const OutputFailed&) {
        return 1;  // said by finishOutput
    }
    // Flushing first keeps the paths ahead of the error and statistics lines when both streams go
    // to one place.
    std::fflush(stdout);
    if (!complete)
        errFormat("miotlarz-cli scan: cannot list folder '%s': %s\n", shown(lastFolder).c_str(),
                  std::strerror(search.ListingError()));
    // Printed whether or not the walk completed, so it is always the last line of standard error.
    errFormat("FilesFound=%d FoldersWithFiles=%d FoldersFound=%d ElapsedMs=%d\n", statistics.FilesFound,
              statistics.FoldersWithFiles, statistics.FoldersFound, statistics.ElapsedMs);
    return complete ? 0 : 1;
}

} // namespace cli
