// SpriteLibraryAsset's reading of its parts; the type is declared with the resources.
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "host/data/resources.h"

namespace host {

/// What a scan of the file found: the group ids, their nesting and joints, and the sprites
/// handed out so far.
struct SpriteLibraryAsset::Parts {
    std::vector<std::string> categories;
    // Has an entry for each category, even one without labels, so a lookup here also answers
    // whether an id is a category.
    std::map<std::string, std::vector<std::string>, std::less<>> labels;  // category → its labels
    std::map<std::string, std::string, std::less<>> categoryOfLabel;
    // Covers groups with an id at any depth, not just categories and labels.
    std::map<std::string, Vector2, std::less<>> origins;  // id → joint in document pixels
    Vector2 size;
    // Filled by GetSprite on demand, so that asking twice for a part gives the same object.
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
};

namespace {

/// The value of attribute name inside one tag's text, or empty.
std::string_view Attribute(std::string_view tag, std::string_view name) {
    size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        const bool starts = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' ||
                                       tag[at - 1] == '\n' || tag[at - 1] == '\r');
        size_t eq = at + name.size();
        while (eq < tag.size() && tag[eq] == ' ') ++eq;
        if (starts && eq < tag.size() && tag[eq] == '=') {
            size_t open = eq + 1;
            while (open < tag.size() && tag[open] == ' ') ++open;
            if (open >= tag.size() || (tag[open] != '"' && tag[open] != '\'')) return {};
            // The value ends at the same kind of quote that opened it, so the other kind may
            // appear inside.
            const size_t close = tag.find(tag[open], open + 1);
            if (close == std::string_view::npos) return {};
            return tag.substr(open + 1, close - open - 1);
        }
        at += name.size();
    }
    return {};
}

/// Up to count numbers of a list like "0 0 128 128", "3,4" or "64px".
std::vector<float> Numbers(std::string_view text, size_t count) {
    std::vector<float> out;
    // strtof needs a terminated string, which a view does not promise.
    const std::string copy(text);
    const char* p = copy.c_str();
    while (*p && out.size() < count) {
        while (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n') ++p;
        if (!*p) break;
        char* end = nullptr;
        const float value = std::strtof(p, &end);
        // Nothing was read, so the text here is no number; stopping returns the ones found so far.
        // Without this the loop would never advance.
        if (end == p) break;
        out.push_back(value);
        p = end;
        while (std::isalpha(static_cast<unsigned char>(*p)) || *p == '%')
            ++p;  // units such as "px"
    }
    return out;
}

/// The translation of a transform that starts with translate(); else (0, 0).
Vector2 Translation(std::string_view transform) {
    const size_t at = transform.find("translate(");
    if (at == std::string_view::npos) return {};
    const size_t close = transform.find(')', at);
    // The 10 is the length of "translate(". For "translate(12, 5)" the list is 12 and 5; with a
    // single number, y is 0 as in SVG.
    const std::vector<float> v = Numbers(transform.substr(at + 10, close - at - 10), 2);
    if (v.empty()) return {};
    return {v[0], v.size() > 1 ? v[1] : 0};
}

}  // namespace

SpriteLibraryAsset::SpriteLibraryAsset(std::string resourcePath, std::filesystem::path sourceFile)
    : name(std::move(resourcePath)), file(std::move(sourceFile)) {}

// Defined here, where Parts is complete, because unique_ptr needs the full type to delete it.
SpriteLibraryAsset::~SpriteLibraryAsset() = default;

// Scans the file once and keeps the result for the asset's life. Each opening tag is placed by the
// stack of elements still open around it, whose depth tells a category from a label.
const SpriteLibraryAsset::Parts& SpriteLibraryAsset::ReadParts() const {
    if (parts_) return *parts_;
    // Set before reading, so a file that cannot be opened leaves an empty Parts with size zero and
    // is not tried again.
    parts_ = std::make_unique<Parts>();
    Parts& parts = *parts_;
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();

    // A small scan of the tags, enough for art files: the nesting of elements and the ids
    // and translations of groups. Comments, declarations and CDATA are skipped.
    struct Open {
        std::string element;
        std::string id;
        Vector2 origin;  // in user units, through the parents' translations
    };
    std::vector<Open> stack;
    Vector2 viewOrigin, unitsToPixels{1, 1};
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string::npos) {
        const std::string_view rest(text.data() + at, text.size() - at);
        if (rest.starts_with("<!--")) {
            const size_t end = text.find("-->", at);
            at = end == std::string::npos ? text.size() : end + 3;
            continue;
        }
        if (rest.starts_with("<![CDATA[")) {
            const size_t end = text.find("]]>", at);
            at = end == std::string::npos ? text.size() : end + 3;
            continue;
        }
        // A tag ends at the first '>' outside quotes.
        size_t end = at + 1;
        // Holds the quote character while inside a value, so id="a>b" does not end the tag early.
        char quote = 0;
        for (; end < text.size(); ++end) {
            const char c = text[end];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        // The text ran out inside a tag; what was found before it is kept.
        if (end >= text.size()) break;
        const std::string_view tag(text.data() + at, end - at + 1);
        at = end + 1;
        if (tag.starts_with("<?") || tag.starts_with("<!")) continue;
        if (tag.starts_with("</")) {
            // Closing tags are matched by position, not by name; the check keeps a stray one from
            // popping an empty stack.
            if (!stack.empty()) stack.pop_back();
            continue;
        }
        size_t nameEnd = 1;
        while (nameEnd < tag.size() && tag[nameEnd] != ' ' && tag[nameEnd] != '>' &&
               tag[nameEnd] != '/' && tag[nameEnd] != '\n' && tag[nameEnd] != '\t' &&
               tag[nameEnd] != '\r')
            ++nameEnd;
        Open element{
            std::string(tag.substr(1, nameEnd - 1)), std::string(Attribute(tag, "id")), {}};
        // Translations add up on the way down: a group at (10, 20) holding one moved by (5, 0)
        // gives the inner group (15, 20).
        const Vector2 parentOrigin = stack.empty() ? Vector2{} : stack.back().origin;
        element.origin = parentOrigin + Translation(Attribute(tag, "transform"));

        if (stack.empty() && element.element == "svg") {
            const std::vector<float> box = Numbers(Attribute(tag, "viewBox"), 4);
            const std::vector<float> w = Numbers(Attribute(tag, "width"), 1);
            const std::vector<float> h = Numbers(Attribute(tag, "height"), 1);
            if (box.size() == 4) viewOrigin = {box[0], box[1]};
            // An explicit width or height wins over the viewBox, and each side is chosen on its
            // own.
            parts.size = {!w.empty() ? w[0] : (box.size() == 4 ? box[2] : 0),
                          !h.empty() ? h[0] : (box.size() == 4 ? box[3] : 0)};
            // With viewBox "0 0 64 64" and width and height 128, one unit is 2 pixels, so a joint
            // at (10, 5) is stored as (20, 10). The test above zero prevents a division by zero;
            // otherwise the scale stays 1.
            if (box.size() == 4 && box[2] > 0 && box[3] > 0)
                unitsToPixels = {parts.size.x / box[2], parts.size.y / box[3]};
            // The root's own transform is left out, so children start from zero.
            element.origin = {};
        } else if (element.element == "g" && !element.id.empty() && stack.size() == 1 &&
                   stack.back().element == "svg") {
            parts.categories.push_back(element.id);
            // Creates the empty label list that marks this id as a category.
            parts.labels[element.id];
        } else if (element.element == "g" && !element.id.empty() && stack.size() == 2 &&
                   !stack.back().id.empty() && parts.labels.count(stack.back().id) > 0) {
            parts.labels[stack.back().id].push_back(element.id);
            parts.categoryOfLabel.emplace(element.id, stack.back().id);
        }
        if (element.element == "g" && !element.id.empty()) {
            // emplace keeps the first group when an id is repeated.
            parts.origins.emplace(element.id,
                                  Vector2{(element.origin.x - viewOrigin.x) * unitsToPixels.x,
                                          (element.origin.y - viewOrigin.y) * unitsToPixels.y});
        }
        // A self-closed element has no closing tag to pop it, so pushing it would shift the depth
        // of everything after it.
        if (!tag.ends_with("/>")) stack.push_back(std::move(element));
    }
    return parts;
}

// Accepts category and label ids alike. Groups nested deeper have an origin but no sprite, so they
// give nullptr.
std::shared_ptr<Sprite> SpriteLibraryAsset::GetSprite(std::string_view part) const {
    const Parts& parts = ReadParts();
    if (parts.labels.count(part) == 0 && parts.categoryOfLabel.count(part) == 0) return nullptr;
    if (auto it = parts.sprites.find(part); it != parts.sprites.end()) return it->second;
    auto sprite = std::make_shared<Sprite>(name + "#" + std::string(part), file);
    sprite->elementId = std::string(part);
    // Goes through parts_ because the local reference is const; the sprite has to be stored for
    // later calls to return it.
    parts_->sprites.emplace(std::string(part), sprite);
    return sprite;
}

std::shared_ptr<Sprite> SpriteLibraryAsset::GetSprite(std::string_view category,
                                                      std::string_view label) const {
    if (label.empty()) {
        const Parts& parts = ReadParts();
        // The check against categories matters, since the one-argument form would accept a label's
        // id too.
        return parts.labels.count(category) ? GetSprite(category) : nullptr;
    }
    const Parts& parts = ReadParts();
    auto it = parts.categoryOfLabel.find(label);
    // A label that belongs to another category is refused, even though its sprite exists.
    if (it == parts.categoryOfLabel.end() || it->second != category) return nullptr;
    return GetSprite(label);
}

// The reference stays valid as long as the asset, since the parsed parts are not replaced.
const std::vector<std::string>& SpriteLibraryAsset::Categories() const {
    return ReadParts().categories;
}

std::vector<std::string> SpriteLibraryAsset::GetCategoryLabelNames(
    std::string_view category) const {
    const Parts& parts = ReadParts();
    auto it = parts.labels.find(category);
    // An unknown category and a category without labels both give an empty list.
    return it == parts.labels.end() ? std::vector<std::string>{} : it->second;
}

std::optional<Vector2> SpriteLibraryAsset::PartOrigin(std::string_view part) const {
    const Parts& parts = ReadParts();
    // Looks in the origins, so it also answers for groups nested too deep to be a category or
    // label.
    auto it = parts.origins.find(part);
    if (it == parts.origins.end()) return std::nullopt;
    return it->second;
}

Vector2 SpriteLibraryAsset::DocumentSize() const { return ReadParts().size; }

}  // namespace host
