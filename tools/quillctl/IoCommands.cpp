// import, export, spending: moving collections in and out as text, and the
// spending summary.
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>

#include "Commands.h"
#include "ConsoleMessages.h"
#include "db/QuillDatabase.h"
#include "filter/TextUtil.h"
#include "io/CollectionExport.h"
#include "io/SpendingSummary.h"
#include "io/TextImport.h"

// Usage text for import: the collection file, then the text file, then options in any order.
const char kImportUsage[] = "FILE TEXTFILE [--titles | --separator C | --csv | --xml] [--header] [--map CODES] "
                            "[--preset \"DVD Tracker\"|\"IMDb list export\"|\"Letterboxd export\"] "
                            "[--status owned|ordered|wishlist|unclassified] [--dates locale|dmy|mdy|iso] "
                            "[--person ID]";

namespace {

// The order in which the user's locale (LC_TIME) writes dates.
quill::ImportDateForm LocaleDateForm()
{
    // Loads the user's LC_TIME only to read D_FMT, then puts back "C" so that later time
    // formatting is not affected.
    std::setlocale(LC_TIME, "");
    const std::string format = nl_langinfo(D_FMT);
    const size_t day = format.find_first_of("de"), month = format.find_first_of("mbB"),
                 year = format.find_first_of("yYC");
    std::setlocale(LC_TIME, "C");
    // The first conversion letter of each part decides the order. "%Y-%m-%d" has the year before
    // the month and gives iso; "%d/%m/%Y" has the day before the month and gives dmy; anything
    // else, including "%m/%d/%y", gives mdy.
    if (year != std::string::npos && month != std::string::npos && year < month)
        return quill::importDatesIso;
    if (day != std::string::npos && month != std::string::npos && day < month)
        return quill::importDatesDmy;
    return quill::importDatesMdy;
}

// Column codes separated by ","; false when one is not a code the import
// offers.
bool ParseCodes(const std::string &text, std::vector<int> &codes)
{
    CStringList items;
    ParseLine(text, ',', items);
    codes.clear();
    for (const std::string &item : items) {
        char *rest = nullptr;
        const long code = std::strtol(item.c_str(), &rest, 10);
        // An empty item, trailing characters after the digits ("3x"), or a number ImportColumnName
        // has no name for refuses the whole list. For example, "1,4,x" fails at "x".
        if (item.empty() || *rest || quill::ImportColumnName(static_cast<int>(code)).empty())
            return false;
        codes.push_back(static_cast<int>(code));
    }
    // Text that yields no items at all also counts as a failure.
    return !codes.empty();
}

bool ParseStatus(const std::string &text, quill::ImportStatus &status)
{
    static const char *const names[] = {"owned", "ordered", "wishlist", "unclassified"};
    // The index in names is cast to ImportStatus, so the list must stay in the enum's order.
    for (int i = 0; i < 4; ++i)
        if (text == names[i]) {
            status = static_cast<quill::ImportStatus>(i);
            return true;
        }
    return false;
}

} // namespace

int CmdImport(const Args &given)
{
    Args args = given;
    std::optional<long> person;
    // args[0] is the collection and args[1] the text file; options start at index 2.
    if (!TakePersonOption(args, person) || args.size() < 2)
        return Usage("import");
    quill::ImportDescription description;
    description.path = args[1];
    description.localeDates = LocaleDateForm();
    bool titles = false, xml = false, separatorGiven = false, statusGiven = false;
    std::string preset;
    for (size_t i = 2; i < args.size(); ++i) {
        const std::string &a = args[i];
        // An option that needs a value but stands last falls through to the final branch and gives
        // the usage text.
        const bool hasValue = i + 1 < args.size();
        if (a == "--titles") {
            titles = true;
        } else if (a == "--xml") {
            xml = true;
        } else if (a == "--csv") {
            description.csv = true;
        } else if (a == "--header") {
            description.header = true;
        } else if (a == "--separator" && hasValue && args[i + 1].size() == 1) {
            description.separator = args[++i][0];
            separatorGiven = true;
        } else if (a == "--map" && hasValue) {
            if (!ParseCodes(args[++i], description.mapping))
                return Fail("unknown column code in " + args[i]);
        } else if (a == "--preset" && hasValue) {
            preset = args[++i];
            const std::vector<std::string> presets = quill::ImportPresetNames();
            if (std::find(presets.begin(), presets.end(), preset) == presets.end())
                return Fail("unknown preset " + preset);
        } else if (a == "--dates" && hasValue) {
            if (!quill::ImportDateFormFromName(args[++i], description.dates))
                return Usage("import");
        } else if (a == "--status" && hasValue) {
            if (!ParseStatus(args[++i], description.defaultStatus))
                return Usage("import");
            statusGiven = true;
        } else {
            return Usage("import");
        }
    }
    // The bools add up to the number of formats chosen, with --csv and --separator counting as one
    // delimited choice. For example, "--titles --xml" makes 2 and is refused, while "--csv
    // --separator ;" makes 1. A preset cannot be combined with titles or XML.
    if ((titles + xml + (separatorGiven || description.csv) > 1) || (!preset.empty() && (titles || xml)))
        return Usage("import");
    description.kind = titles ? quill::importTitleList : xml ? quill::importXml : quill::importDelimited;
    if (!preset.empty()) {
        std::vector<std::string> lines;
        std::string error;
        if (!quill::ReadImportLines(description.path, lines, &error))
            return Fail(error);
        // ApplyImportPreset may set defaultStatus from the file, so the value given with --status
        // is saved first and put back after.
        const quill::ImportStatus chosen = description.defaultStatus;
        if (!quill::ApplyImportPreset(preset, lines, description, error))
            return Fail(error);
        if (statusGiven)
            description.defaultStatus = chosen; // the user's word over the file's name
    }
    CConsoleMessages ui;
    CQuillDatabase db;
    // The collection is opened, and may be upgraded, only after every argument and the preset have
    // been checked.
    if (const int status = OpenAsTheProgramDoes(args[0], db, ui))
        return status;
    if (!SettlePerson(db, person))
        return 1;
    const quill::ImportResult result = quill::RunImport(db, description);
    if (!result.opened)
        return Fail(result.error);
    std::printf("%s\n", quill::ImportResultText(result).c_str());
    // The summary is printed even when rows failed, but the exit status is then 1.
    return result.failed ? 1 : 0;
}

int CmdExport(const Args &given)
{
    Args args = given;
    std::optional<long> person;
    // After the person option is removed, exactly FILE, --text or --xml, and the output path must
    // remain.
    if (!TakePersonOption(args, person) || args.size() != 3 || (args[1] != "--text" && args[1] != "--xml"))
        return Usage("export");
    CQuillDatabase db;
    // Opened for reading, so exporting leaves the collection file as it was.
    if (const int status = OpenForReading(args[0], db))
        return status;
    if (!SettlePerson(db, person))
        return 1;
    std::string error;
    const bool written =
        args[1] == "--text" ? quill::ExportTextFile(db, args[2], error) : quill::ExportXmlFile(db, args[2], error);
    return written ? 0 : Fail(error);
}

int CmdSpending(const Args &given)
{
    Args args = given;
    std::optional<long> person;
    if (!TakePersonOption(args, person) || args.empty())
        return Usage("spending");
    quill::SpendingExclusions exclusions;
    // Both kinds of disc are left out by default; each flag brings one kind back in.
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--with-unpriced")
            exclusions.withoutPurchasePrice = false;
        else if (args[i] == "--with-no-msrp")
            exclusions.withoutMsrp = false;
        else
            return Usage("spending");
    }
    CQuillDatabase db;
    if (const int status = OpenForReading(args[0], db))
        return status;
    if (!SettlePerson(db, person))
        return 1;
    quill::SpendingTexts texts;
    if (!quill::ComputeSpendingTexts(db, exclusions, texts))
        return Fail(db.GetErrorText());
    // Savings is optional and prints as an empty field when the summary has none.
    std::printf("Number of discs\t%s\nTotal MSRP\t%s\nTotal purchase price\t%s\nAverage purchase price\t%s\n"
                "Savings\t%s\n",
                texts.count.c_str(), texts.msrp.c_str(), texts.paid.c_str(), texts.average.c_str(),
                texts.savings.value_or("").c_str());
    return 0;
}
