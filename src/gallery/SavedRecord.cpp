/*
 * Defines how a saved character is laid out in the preference store and in its picture's file
 * name, and moves it between store and editor. One table, kFields, ties each key suffix to an item
 * category and a GameManager member; writeRecord and eraseRecord walk it, while applyRecord
 * follows kReadOrder and looks the entries up. pathValue builds the stored picture name and
 * parsePath takes it apart. picturePathIn has liesIn check a stored name before giving out a full
 * path.
 */
#include "gallery/SavedRecord.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "editor/CanvasController.h"
#include "editor/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/services/AppInfo.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PreferenceStore.h"

namespace gallery {

namespace {

using GM = GameManager;

// The writer's order. The reader walks its own order (below) over the same entries.
const std::array<RecordField, 29> kFields = {{
    {"P", false, 1, false, &GM::OptionNumPent, nullptr},
    {"PC", true, 1, false, nullptr, &GM::OptionNumPentC},
    {"S", false, 2, false, &GM::OptionNumShirt, nullptr},
    {"SC", true, 2, false, nullptr, &GM::OptionNumShirtC},
    {"H", false, 4, false, &GM::OptionNumHairs, nullptr},
    {"HC", true, 4, false, nullptr, &GM::OptionNumHairsC},
    {"SH", false, 3, false, &GM::OptionNumShoes, nullptr},
    {"SHC", true, 3, false, nullptr, &GM::OptionNumShoesC},
    {"E", false, 5, false, &GM::OptionNumEyes, nullptr},
    {"EC", true, 5, false, nullptr, &GM::OptionNumEyesC},
    {"G", false, 10, false, &GM::OptionNumGlasses, nullptr},
    {"GC", true, 10, false, nullptr, &GM::OptionNumGlassesC},
    {"BR", false, 7, false, &GM::OptionNumBrows, nullptr},
    {"N", false, 9, false, &GM::OptionNumNose, nullptr},
    {"B", false, 0, false, &GM::OptionNumBody, nullptr},
    {"M", false, 8, false, &GM::OptionNumMouth, nullptr},
    {"FL", false, 16, true, &GM::OptionNumFullCloth, nullptr},
    {"FLC", true, 16, true, nullptr, &GM::OptionNumFullClothC},
    {"BC", false, 6, false, &GM::OptionNumBack, nullptr},
    {"SCAR", false, 11, false, &GM::OptionNumScarf, nullptr},
    {"SCARC", true, 11, false, nullptr, &GM::OptionNumScarfC},
    {"WINGS", false, 12, false, &GM::OptionNumWings, nullptr},
    {"WINGSC", true, 12, false, nullptr, &GM::OptionNumWingsC},
    {"ACCS", false, 13, false, &GM::OptionNumAccess, nullptr},
    {"ACCSC", true, 13, false, nullptr, &GM::OptionNumAccessC},
    {"GLO", false, 14, false, &GM::OptionNumGloves, nullptr},
    {"GLOC", true, 14, false, nullptr, &GM::OptionNumGlovesC},
    {"BaseColor", true, 0, false, nullptr, &GM::BaseColor},
    {"BackGColor", true, 6, false, nullptr, &GM::BackGroundColor},
}};

// Option keys in reading order; each colour key follows its option key when it has one.
constexpr std::array<std::string_view, 16> kReadOrder = {"P", "S", "H", "SH", "E",    "FL",    "G",    "BR",
                                                         "N", "B", "M", "BC", "SCAR", "WINGS", "ACCS", "GLO"};

// Null is an expected answer: applyRecord asks for a suffix plus "C" to learn whether an option
// has a colour, and "BRC" or "NC" finds nothing.
const RecordField* field(std::string_view suffix) {
    for (const auto& f : kFields)
        if (f.suffix == suffix) return &f;
    return nullptr;
}

// The result is a view into path and lives no longer than the caller's string. A path ending in a
// slash gives an empty name.
std::string_view fileNamePart(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// eraseRecord steps over these two, so their colour codes stay in the store after a record is
// erased.
bool isKeepColour(std::string_view suffix) {
    return suffix == "BaseColor" || suffix == "BackGColor";
}

}  // namespace

// Any number other than 1 gets the boy's tag, so nothing here reports a wrong character.
std::string_view characterTag(int character) {
    return character == 1 ? kGirlTag : kBoyTag;
}

std::string counterKey(std::string_view tag) {
    return std::string(tag) + "Num";
}

std::string pathKey(std::string_view tag, int number) {
    return std::string(tag) + "Path" + std::to_string(number);
}

// Number 12 and suffix "PC" give the tag followed by "12PC". No separator is needed, since no
// suffix in kFields starts with a digit.
std::string recordKey(std::string_view tag, int number, std::string_view suffix) {
    return std::string(tag) + std::to_string(number) + std::string(suffix);
}

std::string recordTag(std::string_view tag, int number) {
    return std::string(tag) + std::to_string(number);
}

std::span<const RecordField> recordFields() {
    return kFields;
}

// The first '?' is what ends the product and record tag when the value is read back, so neither of
// those may contain one.
std::string pathValue(std::string_view product, std::string_view tag, int number,
                      std::string_view displayName) {
    return std::string(product) + recordTag(tag, number) + "?" + std::string(displayName);
}

std::optional<PathParts> parsePath(std::string_view fullPathOrValue, std::string_view product) {
    const std::string_view name = fileNamePart(fullPathOrValue);
    const auto q = name.find('?');
    // The last test matters when the product itself holds a '?': q would fall inside it, and q -
    // product.size() would wrap around to a huge length.
    if (q == std::string_view::npos || name.substr(0, product.size()) != product || q < product.size())
        return std::nullopt;
    PathParts parts;
    parts.recordTag = std::string(name.substr(product.size(), q - product.size()));
    parts.displayName = displayNameOf(name);
    parts.female = parts.recordTag.find(kGirlTag) != std::string::npos;
    // The min keeps substr from throwing when the record tag is shorter than the tag it should
    // begin with; the digits are then empty.
    const std::string_view digits =
        std::string_view(parts.recordTag)
            .substr(std::min(parts.recordTag.size(), parts.female ? kGirlTag.size() : kBoyTag.size()));
    int n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole rest must be a number: "12" gives 12, while "12x", an empty text or a value too
    // large for int gives 0, which stands for no usable number.
    parts.number = ec == std::errc() && end == digits.data() + digits.size() ? n : 0;
    return parts;
}

// "App1?Ann?x" gives "Ann": the name runs from the first '?' to the next one or the end. Without a
// '?' the name is empty.
std::string displayNameOf(std::string_view fullPathOrValue) {
    const std::string_view name = fileNamePart(fullPathOrValue);
    const auto q = name.find('?');
    if (q == std::string_view::npos) return {};
    const std::string_view rest = name.substr(q + 1);
    return std::string(rest.substr(0, rest.find('?')));
}

// An empty result means the name is accepted. Length is measured on fileName, the others on name.
// Slashes have to be refused because fileNamePart would cut the name at them.
std::string unsafeNameReason(std::string_view name, std::string_view fileName) {
    if (name.empty()) return "Please type a name.";
    if (name == "." || name == "..") return "That name can't be used.";
    for (char c : name) {
        // Plain char may be signed. Without the cast, the bytes of non-ASCII UTF-8 letters would
        // be negative and be refused as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\') return "A name can't contain / or \\.";
        if (u < 32 || u == 127) return "A name can't contain control characters.";
    }
    // 255 bytes is the usual limit for one file name, and the extra leaves room for the longer
    // temporary name.
    if (fileName.size() + tb::DataFolder::kTemporaryNameExtra > 255) return "That name is too long.";
    return {};
}

// Stores the looks alone; the path key and the counter are left to the caller.
void writeRecord(tb::PreferenceStore& prefs, const GameManager& gm, int character, int number) {
    const bool female = character == 1;
    const std::string_view tag = characterTag(character);
    for (const auto& f : kFields) {
        if (f.femaleOnly && !female) continue;
        const std::string key = recordKey(tag, number, f.suffix);
        if (f.colour)
            prefs.setString(key, gm.*(f.code));
        else
            prefs.setInt(key, gm.*(f.option));
    }
}

// The item keys stay, with -1 for none, and the path key is deleted. Item colour keys get -1 too,
// turning from strings into integers. The counter isn't touched, so other records keep their
// numbers.
void eraseRecord(tb::PreferenceStore& prefs, bool female, int number) {
    const std::string_view tag = female ? kGirlTag : kBoyTag;
    for (const auto& f : kFields) {
        if ((f.femaleOnly && !female) || isKeepColour(f.suffix)) continue;
        prefs.setInt(recordKey(tag, number, f.suffix), -1);
    }
    prefs.deleteKey(pathKey(tag, number));
}

// Replays the record through the editor's own calls, one item at a time, instead of copying values
// into gm's members as a plain reverse of writeRecord would.
void applyRecord(tb::Runtime& rt, tb::PreferenceStore& prefs, GameManager& gm, bool female, int number) {
    (void)rt;
    const std::string_view tag = female ? kGirlTag : kBoyTag;
    CanvasController* cc = gm.canvasController();
    // Replacement() takes no arguments, so category and option are handed over in SelectButon and
    // OptionNum and must be set first. The colour follows once the item is in place.
    // ColorChangeHairs serves the other categories as well, not just hair.
    auto applyItem = [&](int category, int option, const std::string& code) {
        if (cc) cc->SelectButon = category;
        gm.OptionNum = option;
        gm.Replacement();
        if (!code.empty()) gm.ColorChangeHairs(code);
    };
    for (std::string_view suffix : kReadOrder) {
        const RecordField* f = field(suffix);
        if (!f || (f->femaleOnly && !female)) continue;
        const std::string key = recordKey(tag, number, suffix);
        // Without this branch the default of 0 used below would put on the first full-length item.
        if (suffix == "FL" && !prefs.hasKey(key)) {
            // Records from before full-length clothes existed: settle them as "none".
            prefs.setInt(key, -1);
            continue;
        }
        const int option = prefs.getInt(key, 0);
        if (suffix == "B") tb::Log::infof("base{}", option);
        // No call is made for -1, so the category keeps what the scene already shows.
        if (option < 0) continue;
        const RecordField* colour = field(std::string(suffix) + "C");
        // "BC" is the background's option; its colour is BackGColor, applied last.
        std::string code;
        // For "B" the lookup finds the "BC" entry, which holds an integer option and not a colour
        // code, so "B" is kept out.
        if (colour && suffix != "B") code = prefs.getString(recordKey(tag, number, colour->suffix));
        applyItem(f->category, option, code);
    }
    const std::string base = prefs.getString(recordKey(tag, number, "BaseColor"));
    if (!base.empty()) gm.BAseColorChange(base);
    const std::string back = prefs.getString(recordKey(tag, number, "BackGColor"));
    if (!back.empty()) {
        // 6 is the category of "BC" in kFields. It has to be selected again because the loop
        // leaves SelectButon on the last item it applied.
        if (cc) cc->SelectButon = 6;
        gm.ColorChangeHairs(back);
    }
}

// Accepts direct children of folder: with "/d", "/d/a.png" passes, while "/d/sub/a.png" and
// "/d/../a.png" don't. A folder that can't be resolved gives false.
bool liesIn(std::string_view folder, std::string_view fullPath) {
    namespace fs = std::filesystem;
    if (folder.empty() || fullPath.empty()) return false;
    const fs::path name = fs::path(fullPath).filename();
    if (name.empty() || name == "." || name == "..") return false;
    std::error_code ec;
    const fs::path root = fs::canonical(fs::path(folder), ec);
    if (ec) return false;
    // A link is judged by where it leads; a missing file by the folder it would be in.
    fs::path resolved = fs::canonical(fs::path(fullPath), ec);
    // This call sets ec afresh, so the return below judges the second attempt and not the failed
    // first one.
    if (ec) resolved = fs::weakly_canonical(fs::path(fullPath), ec);
    return !ec && resolved.parent_path() == root;
}

// An empty result tells the caller to skip the record. The picture need not exist for a path to be
// returned.
std::string picturePathIn(std::string_view folder, std::string_view value) {
    if (value.empty() || folder.empty()) return {};
    std::string full = tb::DataFolder::join(folder, value);
    if (!liesIn(folder, full)) {
        tb::Log::errorf("the stored picture path \"{}\" leads outside the data folder; record skipped",
                        value);
        return {};
    }
    return full;
}

// Stored picture names begin with this text, so parsePath has to be given the same product to
// recognise them.
std::string productName(tb::Runtime& rt) {
    if (auto* info = rt.services().get<tb::AppInfo>()) return info->productName;
    return tb::AppInfo{}.productName;
}

// The caller has to test for an empty result, as OpenImport does before building a path from it.
std::string dataFolderPath(tb::Runtime& rt) {
    if (auto* folder = rt.services().get<tb::DataFolder>()) return folder->root().string();
    tb::Log::error("no data folder: saved characters cannot be read or written");
    return {};
}

}  // namespace gallery
