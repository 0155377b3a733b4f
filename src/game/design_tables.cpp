/*
 * Loads the designers' JSON tables into one DesignTables and checks them against each other. The
 * Load functions get a parsed file from ReadTable, fill records from it, then test what the field
 * types alone cannot express, such as unique ids, ranges and resource names that resolve. A broken
 * rule ends in TableFile::Fail, which throws, so the caller gets a full set of tables or an
 * exception. Levels are read before skins and lottery, whose entries are checked against the level
 * count. Texts that replace files reach ReadTable through the g_overrides pointer, which is set
 * only during such a load.
 */
#include "game/design_tables.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "host/data/json_record.h"
#include "host/data/json_text.h"
#include "host/data/resources.h"

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

/// A table file being read: its display name and its JSON.
struct TableFile {
    std::string name;  // e.g. "assets/data/skins.json"
    Json json;

    // Joins file, entry and problem, as in "assets/data/skins.json: skins[2] (id 7): id is used
    // twice"; an empty entry is left out together with its colon. Being noreturn, it lets the
    // checks that call it go on as if their condition held.
    [[noreturn]] void Fail(const std::string& entry, const std::string& what) const {
        throw DesignError(name + ": " + (entry.empty() ? "" : entry + ": ") + what);
    }
};

/// Texts that stand in for table files (by file name), for tools that try tables out.
const std::map<std::string, std::string>* g_overrides = nullptr;

TableFile ReadTable(const fs::path& assetsDir, const std::string& fileName) {
    // The display name starts with "assets/data/" whatever assetsDir is, so messages read the same
    // from any folder.
    TableFile table{"assets/data/" + fileName, {}};
    std::string text;
    // Without overrides the iterator is only a placeholder; the next test looks at g_overrides
    // first, so it is never compared.
    const auto given = g_overrides ? g_overrides->find(fileName)
                                   : std::map<std::string, std::string>::const_iterator{};
    if (g_overrides && given != g_overrides->end()) {
        text = given->second;
    } else {
        std::ifstream in(assetsDir / "data" / fileName);
        if (!in) table.Fail("", "cannot be opened");
        std::stringstream read;
        read << in.rdbuf();
        text = read.str();
    }
    std::string problem;
    table.json = host::ParseJson<Json>(text, &problem);
    // A discarded value is not an object either, so this test has to come first or the parser's
    // own problem text would be lost.
    if (table.json.is_discarded()) table.Fail("", problem);
    if (!table.json.is_object()) table.Fail("", "the top level must be an object");
    return table;
}

template <class Record>
void Read(const TableFile& table, Record& record, const char* listName) {
    // Tested before the record is filled, so that a missing list is reported by its name.
    if (!table.json.contains(listName))
        table.Fail("", std::string("has no \"") + listName + "\" list");
    const host::JsonReadResult result = host::ReadJson(record, table.json);
    if (!result.ok) table.Fail("", result.problem);
}

/// A resource path named in an entry must resolve.
void CheckResource(const TableFile& table, const std::string& entry, const std::string& field,
                   const Json& value, host::ResourceKind kind) {
    // Callers pass a null Json for a key the entry lacks, so a missing name, a wrong type and an
    // empty text all end here with the same message.
    if (!value.is_string() || value.get<std::string>().empty())
        table.Fail(entry, field + " names no resource");
    if (!host::Resources::Exists(value.get<std::string>(), kind))
        table.Fail(entry, field + " \"" + value.get<std::string>() + "\" names no resource");
}

// The index counts from 0 as in the JSON array: the third skin is "skins[2]".
std::string Entry(const char* list, size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

void LoadSkins(const fs::path& dir, DesignTables& out, int levelCount) {
    const TableFile table = ReadTable(dir, "skins.json");
    Read(table, *out.costumes, "skins");
    const auto& skins = out.costumes->skins;
    if (skins.empty()) table.Fail("", "holds no skin");
    std::set<int> ids, rescueLevels;
    int worn = 0;
    for (size_t i = 0; i < skins.size(); ++i) {
        const EquipmentModel& s = *skins[i];
        const std::string entry = Entry("skins", i) + " (id " + std::to_string(s.id) + ")";
        // insert reports false in second when the id is already in the set, so the later of two
        // equal ids is the one named.
        if (!ids.insert(s.id).second) table.Fail(entry, "id is used twice");
        if (s.isUse && !s.isUnlock) table.Fail(entry, "is worn but not owned");
        if (s.isUse) ++worn;
        // Counts the kinds that are set: none or one passes, while coin and rescue together make 2
        // and fail.
        if ((s.isCoin ? 1 : 0) + (s.isPremium ? 1 : 0) + (s.isRescue ? 1 : 0) > 1)
            table.Fail(entry, "is of more than one kind (coin, premium, rescue)");
        if (s.isCoin && s.price <= 0) table.Fail(entry, "a coin skin needs a price above 0");
        if (s.isRescue) {
            // Levels are numbered from 1, so with 30 levels both 1 and 30 pass while 0 and 31
            // fail.
            if (s.levelUnlock < 1 || s.levelUnlock > levelCount)
                table.Fail(entry,
                           "levelUnlock " + std::to_string(s.levelUnlock) + " is not a level");
            if (!rescueLevels.insert(s.levelUnlock).second)
                table.Fail(entry, "level " + std::to_string(s.levelUnlock) +
                                      " already holds a rescue skin");
        }
        // Skin entries hold bare names; the path put in front is the same constant that
        // RegisterResourceRoots uses, so the two must change together.
        CheckResource(table, entry, "assetName", Json(std::string(kSkinAssetPath) + s.assetName),
                      host::ResourceKind::SpriteLibrary);
        CheckResource(table, entry, "iconShopCharacterName",
                      Json(std::string(kSkinShopIconPath) + s.iconShopCharacterName),
                      host::ResourceKind::Sprite);
        CheckResource(table, entry, "iconHeadCharacterName",
                      Json(std::string(kSkinHeadIconPath) + s.iconHeadCharacterName),
                      host::ResourceKind::Sprite);
    }
    // A worn skin was already required to be owned, so this count covers both. GameAssets::Create
    // relies on it: with none the selected skin would stay unset, with two the later would win.
    if (worn != 1) table.Fail("", "exactly one skin must be owned and worn from the start");
}

void LoadWeapons(const fs::path& dir, DesignTables& out) {
    const TableFile table = ReadTable(dir, "weapons.json");
    Read(table, *out.weapons, "weapons");
    const auto& weapons = out.weapons->weapons;
    if (weapons.empty()) table.Fail("", "holds no weapon");
    std::set<int> ids;
    int used = 0;
    for (size_t i = 0; i < weapons.size(); ++i) {
        const WeaponModel& w = *weapons[i];
        const std::string entry = Entry("weapons", i) + " (id " + std::to_string(w.id) + ")";
        if (!ids.insert(w.id).second) table.Fail(entry, "id is used twice");
        if (w.isUse && !w.isUnlock) table.Fail(entry, "is in use but not owned");
        if (w.isUse) ++used;
        // The sprite names are checked as the file spells them, so the raw entry at the same index
        // is used beside the record.
        const Json& raw = table.json["weapons"][i];
        CheckResource(table, entry, "iconWeapon", raw.value("iconWeapon", Json()),
                      host::ResourceKind::Sprite);
        // A missing sprWeapon becomes an empty object, so the loop below fails on its first part,
        // "sprWeapon.weapon", instead of needing a check of its own. All five parts must resolve.
        const Json sprites = raw.value("sprWeapon", Json::object());
        for (const char* part : {"weapon", "fx", "fx_end", "fx_smash", "fx_smash_end"})
            CheckResource(table, entry, std::string("sprWeapon.") + part,
                          sprites.value(part, Json()), host::ResourceKind::Sprite);
    }
    // As with skins, GameAssets::Create takes its starting weapon from the one entry counted here.
    if (used != 1) table.Fail("", "exactly one weapon must be owned and in use from the start");
}

void LoadLevels(const fs::path& dir, DesignTables& out) {
    const TableFile table = ReadTable(dir, "levels.json");
    // operator[] on a const Json must not be given a missing key, so contains has to be asked
    // first.
    if (!table.json.contains("levels") || !table.json["levels"].is_array())
        table.Fail("", "has no \"levels\" list");
    const Json& levels = table.json["levels"];
    if (levels.empty()) table.Fail("", "holds no level");
    const Json maximum = table.json.value("maximumLives", Json());
    // A missing key gives null, which is no integer and fails here; so does 3.0, which JSON
    // parsing keeps as a floating-point number.
    if (!maximum.is_number_integer() || maximum.get<int>() < 1)
        table.Fail("", "maximumLives must be a whole number of hearts, 1 or more");
    out.maximumLives = maximum.get<int>();
    for (size_t i = 0; i < levels.size(); ++i) {
        // The level number is the position plus 1, so levels[0] is reported as level 1. Reordering
        // the list therefore renumbers the levels that skins and lottery entries refer to.
        const std::string entry = Entry("levels", i) + " (level " + std::to_string(i + 1) + ")";
        if (!levels[i].is_object()) table.Fail(entry, "must be an object");
        auto level = std::make_shared<Level>();
        // Levels are read one at a time, not as a whole list, so that a problem can be reported
        // with its entry.
        const host::JsonReadResult r = host::ReadJson(*level, levels[i]);
        if (!r.ok) table.Fail(entry, r.problem);
        CheckResource(table, entry, "mIcon", levels[i].value("mIcon", Json()),
                      host::ResourceKind::Sprite);
        out.levels->levels.push_back(level);
    }
}

void LoadLottery(const fs::path& dir, DesignTables& out, int levelCount) {
    const TableFile table = ReadTable(dir, "lottery.json");
    // Both lists live in the one file, so the same parsed table fills two records.
    Read(table, *out.loteryConfig, "levelShow");
    Read(table, *out.loteryReward, "itemRewards");
    for (size_t i = 0; i < out.loteryConfig->levelShow.size(); ++i) {
        const int level = out.loteryConfig->levelShow[i]->level;
        if (level < 1 || level > levelCount)
            table.Fail(Entry("levelShow", i), "level " + std::to_string(level) + " is not a level");
    }
    if (out.loteryReward->itemRewards.empty()) table.Fail("", "holds no chest prize");
    for (size_t i = 0; i < out.loteryReward->itemRewards.size(); ++i) {
        const LoteryItemReward& r = *out.loteryReward->itemRewards[i];
        // Negatives are refused first, so the sum is 0 only when both are 0: 0 coins with 2 hearts
        // passes, while 5 coins with -5 hearts fails on the hearts.
        if (r.coin < 0 || r.heart < 0 || r.coin + r.heart == 0)
            table.Fail(Entry("itemRewards", i), "a prize needs coins or hearts, none negative");
    }
}

void LoadWheel(const fs::path& dir, DesignTables& out) {
    const TableFile table = ReadTable(dir, "wheel.json");
    Read(table, *out.wheel, "spinWheelModels");
    const auto& sectors = out.wheel->spinWheelModels;
    if (sectors.size() != 8)
        table.Fail("", "the wheel needs 8 sectors, not " + std::to_string(sectors.size()));
    for (size_t i = 0; i < sectors.size(); ++i) {
        const SpinWheelModel& s = *sectors[i];
        const std::string entry = Entry("spinWheelModels", i);
        // Each flag that is set adds 1, so a sector with no kind (0) and one that is both coin and
        // heart (2) are refused alike.
        if (s.isCoin + s.isHeart + s.isSkin + s.isWeapon != 1)
            table.Fail(entry, "needs exactly one kind");
        if (s.isCoin && s.coinNumber <= 0)
            table.Fail(entry, "a coin sector needs coinNumber above 0");
        if (s.isHeart && s.heartNumber <= 0)
            table.Fail(entry, "a heart sector needs heartNumber above 0");
        // An owned (or undrawable) skin or weapon pays its sector's hearts instead.
        if ((s.isSkin || s.isWeapon) && s.heartNumber <= 0)
            table.Fail(entry,
                       "a skin or weapon sector needs heartNumber above 0 (paid once it is owned)");
    }
}

// Gives the bare list a record around it, because Read fills a record from the top-level object;
// LoadDaily then moves only the list out.
struct DailyTable {
    std::vector<DailyRewardConfig> days;
    template <class V>
    void Fields(V& v) {
        v("days", days);
    }
};

void LoadDaily(const fs::path& dir, DesignTables& out) {
    const TableFile table = ReadTable(dir, "daily.json");
    DailyTable days;
    Read(table, days, "days");
    if (days.days.size() != 7)
        table.Fail("", "the daily reward needs 7 days, not " + std::to_string(days.days.size()));
    for (size_t i = 0; i < days.days.size(); ++i) {
        // A day may give coins, hearts or both, by the same test as the chest prizes.
        if (days.days[i].coin < 0 || days.days[i].heart < 0 ||
            days.days[i].coin + days.days[i].heart == 0)
            table.Fail(Entry("days", i), "a day needs coins or hearts, none negative");
    }
    out.daily = std::move(days.days);
}

/// Reads a tuning record from its JSON object: every field must be there and above 0 (a
/// whole number where the field counts), and every member must be a field.
class TuningReader {
public:
    TuningReader(const TableFile& table, const Json& json, std::string path)
        : table_(table), json_(json), path_(std::move(path)) {}

    template <class Record>
    void ReadRecord(Record& record) {
        if (!json_.is_object()) Fail(path_, "must be an object");
        // Fields calls back into operator() for each field, which also notes its name in known_.
        // The loop over the members must come after it, or correct names would be refused as
        // unknown.
        record.Fields(*this);
        for (const auto& member : json_.items())
            if (!known_.count(member.key()))
                Fail(Path(member.key()), "is not a tuning value (a misspelt name?)");
    }
    void operator()(std::string_view name, float& field) {
        const Json& value = Member(name);
        // An integer such as 2 counts as a number too, so a float field does not need a decimal
        // point.
        if (!value.is_number() || !(value.get<double>() > 0))
            Fail(Path(name), "must be a number above 0");
        field = value.get<float>();
    }
    void operator()(std::string_view name, int& field) {
        const Json& value = Member(name);
        // The range is tested as long long before the value is narrowed to int, so a number too
        // large for int is refused rather than cut down.
        if (!value.is_number_integer() || value.get<long long>() < 1 ||
            value.get<long long>() > 1000000)
            Fail(Path(name), "must be a whole number from 1 to 1000000");
        field = value.get<int>();
    }
    template <class Record>
    void operator()(std::string_view name, Record& record) {
        // A nested record gets its own reader and its own set of known names, so a name valid in
        // one object is not accepted in another. Paths grow with a dot: "walker" and "speed" would
        // give "walker.speed".
        TuningReader(table_, Member(name), Path(name)).ReadRecord(record);
    }

private:
    // Returns a reference into the table's JSON, which stays valid as long as the table does.
    const Json& Member(std::string_view name) {
        known_.insert(std::string(name));
        const auto found = json_.find(std::string(name));
        if (found == json_.end()) Fail(Path(name), "is missing");
        return *found;
    }
    std::string Path(std::string_view name) const {
        return path_.empty() ? std::string(name) : path_ + "." + std::string(name);
    }
    [[noreturn]] void Fail(const std::string& entry, const std::string& what) const {
        table_.Fail(entry, what);
    }

    // Held by reference, so a reader must not outlive the table it reads.
    const TableFile& table_;
    const Json& json_;
    std::string path_;
    std::set<std::string> known_;
};

void LoadLevelTuning(const fs::path& dir, DesignTables& out) {
    const TableFile table = ReadTable(dir, "level_tuning.json");
    TuningReader(table, table.json, "").ReadRecord(out.levelTuning);
}

/// The ad SDK's settings: the app key it starts with must be there, or no ad would ever load.
void CheckAdSettings(const fs::path& dir) {
    // Nothing is kept from this file; it is read only to be checked.
    const TableFile table = ReadTable(dir, "ads_settings.json");
    const Json key = table.json.value("androidAppKey", Json());
    if (!key.is_string() || key.get<std::string>().empty())
        table.Fail("androidAppKey", "must be the Android app key, a text that is not empty");
    // Optional, unlike the Android key: it may be absent or empty, but not of another type.
    if (table.json.contains("iosAppKey") && !table.json["iosAppKey"].is_string())
        table.Fail("iosAppKey", "must be a text (empty when there is no iOS app)");
}

}  // namespace

// Maps path prefixes to folders. Skin entries get their prefix added by LoadSkins, while weapon
// and level entries are checked as written and so must hold the whole path.
void RegisterResourceRoots(const fs::path& assetsDir) {
    using host::ResourceKind;
    host::Resources::AddRoot(std::string(kSkinAssetPath), assetsDir / "skins",
                             ResourceKind::SpriteLibrary);
    host::Resources::AddRoot(std::string(kSkinShopIconPath), assetsDir / "skins" / "ic_shop",
                             ResourceKind::Sprite);
    host::Resources::AddRoot(std::string(kSkinHeadIconPath), assetsDir / "skins" / "ic_head",
                             ResourceKind::Sprite);
    host::Resources::AddRoot("Equipment/Weapon/", assetsDir / "weapons", ResourceKind::Sprite);
    host::Resources::AddRoot("UI/", assetsDir / "ui", ResourceKind::Sprite);
    host::Resources::AddRoot("World/", assetsDir / "world", ResourceKind::Sprite);
}

DesignTables LoadDesignTables(const fs::path& assetsDir,
                              const std::map<std::string, std::string>& texts) {
    // Only a pointer to the caller's map is kept. Reset clears it on return and also when a check
    // throws, so a later load reads the files again.
    g_overrides = &texts;
    struct Reset {
        ~Reset() { g_overrides = nullptr; }
    } reset;
    return LoadDesignTables(assetsDir);
}

DesignTables LoadDesignTables(const fs::path& assetsDir) {
    DesignTables tables;
    tables.assetsDir = assetsDir;
    LoadLevels(assetsDir, tables);
    // Must follow LoadLevels, which fills the list being counted.
    const int levelCount = static_cast<int>(tables.levels->levels.size());
    LoadSkins(assetsDir, tables, levelCount);
    LoadWeapons(assetsDir, tables);
    LoadLottery(assetsDir, tables, levelCount);
    LoadWheel(assetsDir, tables);
    LoadDaily(assetsDir, tables);
    LoadLevelTuning(assetsDir, tables);
    CheckAdSettings(assetsDir);
    return tables;
}
