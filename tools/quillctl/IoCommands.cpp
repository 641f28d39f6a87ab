// import, export, spending: moving collections in and out as text, and the
// spending summary.
#include <cstdio>
#include <cstdlib>

#include "Commands.h"
#include "ConsoleMessages.h"
#include "db/QuillDatabase.h"
#include "filter/TextUtil.h"
#include "io/CollectionExport.h"
#include "io/SpendingSummary.h"
#include "io/TextImport.h"

const char kImportUsage[] = "FILE TEXTFILE [--titles | --separator C] [--header] [--map CODES] "
                            "[--preset \"DVD Tracker\"] [--status owned|ordered|wishlist|unclassified] "
                            "[--person ID]";

namespace {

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
        if (item.empty() || *rest || quill::ImportColumnName(static_cast<int>(code)).empty())
            return false;
        codes.push_back(static_cast<int>(code));
    }
    return !codes.empty();
}

bool ParseStatus(const std::string &text, quill::ImportStatus &status)
{
    static const char *const names[] = {"owned", "ordered", "wishlist", "unclassified"};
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
    if (!TakePersonOption(args, person) || args.size() < 2)
        return Usage("import");
    quill::ImportDescription description;
    description.path = args[1];
    bool titles = false, separatorGiven = false;
    for (size_t i = 2; i < args.size(); ++i) {
        const std::string &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--titles") {
            titles = true;
        } else if (a == "--header") {
            description.header = true;
        } else if (a == "--separator" && hasValue && args[i + 1].size() == 1) {
            description.separator = args[++i][0];
            separatorGiven = true;
        } else if (a == "--map" && hasValue) {
            if (!ParseCodes(args[++i], description.mapping))
                return Fail("unknown column code in " + args[i]);
        } else if (a == "--preset" && hasValue) {
            if (!quill::ImportPresetMapping(args[++i], description.mapping))
                return Fail("unknown preset " + args[i]);
        } else if (a == "--status" && hasValue) {
            if (!ParseStatus(args[++i], description.defaultStatus))
                return Usage("import");
        } else {
            return Usage("import");
        }
    }
    if (titles && separatorGiven)
        return Usage("import");
    description.kind = titles ? quill::importTitleList : quill::importDelimited;
    CConsoleMessages ui;
    CQuillDatabase db;
    if (const int status = OpenAsTheProgramDoes(args[0], db, ui))
        return status;
    if (!SettlePerson(db, person))
        return 1;
    const quill::ImportResult result = quill::RunImport(db, description);
    if (!result.opened)
        return Fail(result.error);
    std::printf("%s\n", quill::ImportResultText(result).c_str());
    return result.failed ? 1 : 0;
}

int CmdExport(const Args &given)
{
    Args args = given;
    std::optional<long> person;
    if (!TakePersonOption(args, person) || args.size() != 3 || (args[1] != "--text" && args[1] != "--xml"))
        return Usage("export");
    CQuillDatabase db;
    if (const int status = OpenForReading(args[0], db))
        return status;
    if (!SettlePerson(db, person))
        return 1;
    std::string error;
    const bool written = args[1] == "--text" ? quill::ExportTextFile(db, args[2], error)
                                             : quill::ExportXmlFile(db, args[2], error);
    return written ? 0 : Fail(error);
}

int CmdSpending(const Args &given)
{
    Args args = given;
    std::optional<long> person;
    if (!TakePersonOption(args, person) || args.empty())
        return Usage("spending");
    quill::SpendingExclusions exclusions;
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
    std::printf("Number of discs\t%s\nTotal MSRP\t%s\nTotal purchase price\t%s\nAverage purchase price\t%s\n"
                "Savings\t%s\n",
                texts.count.c_str(), texts.msrp.c_str(), texts.paid.c_str(), texts.average.c_str(),
                texts.savings.value_or("").c_str());
    return 0;
}
