#pragma once

#include <memory>
#include <vector>

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {
class Button;
class GameObject;
class Image;
class ListView;
class Prefab;
class Sprite;
class Text;
}  // namespace host

class LevelTab;
struct Level;
struct LevelConfig;
struct PlayerData;

/// The level-selection popup: every level as a button on horizontal pages of ten in a
/// recycled list, which snaps to a whole page when a swipe ends; tapping an unlocked level
/// starts it. Page arrows and dots under the list show and move the page too.
class SelectLevel : public host::Behaviour {
public:
    /// The page size the page count assumes.
    static constexpr int kLevelsPerPage = 10;
    /// A release slower than this settles on the nearest page (reference units per second).
    static constexpr float kFlickSpeed = 50;

    // Designer wiring.
    std::shared_ptr<LevelConfig> levelConfig;
    std::shared_ptr<PlayerData> playerData;
    host::Ref<host::ListView> listView;      ///< horizontal, pages as wide as its viewport
    std::shared_ptr<host::Prefab> levelTab;  ///< the page template "LevelTab"
    host::Ref<host::Text> txtLevel;          ///< "unlocked/count"
    host::Ref<host::Button> btnPrevPage;     ///< optional
    host::Ref<host::Button> btnNextPage;     ///< optional
    /// Optional page dots: one child per page is made under it, drawn with dotOn or dotOff.
    host::Ref<host::GameObject> dots;
    std::shared_ptr<host::Sprite> dotOn;
    std::shared_ptr<host::Sprite> dotOff;
    /// While the screen is upright (host::UiLayout::IsPortrait) a page shows only its first
    /// this many buttons, and the levels run on in pages of that size (0: the whole page).
    /// The pages are laid out again when the screen turns, the first level in view kept.
    int uprightLevelsPerPage = 0;

    // Run time.
    int mPageCount = 3;

    /// Sets up the pages, the progress label and the dots, and shows the page of the
    /// newest unlocked level.
    void Start() override;
    /// Keeps the arrows and dots in step with the page the list is heading to, and the
    /// pages with the screen's shape. After the frame's updates, so that a turned screen's
    /// placements (host::PortraitPlacement) have given the list its new size and the pages
    /// are laid out right on the first frame drawn after the turn.
    void LateUpdate() override;

    /// Fills page pageIndex; nullptr (and nothing touched) for a page that does not exist.
    LevelTab* OnGetItemByIndex(host::GameObject& page, int pageIndex);
    /// The level record at index (0-based), or nullptr past either end.
    std::shared_ptr<Level> GetItemDataByIndex(int index) const;
    /// Chooses the page a swipe settles on from its release speed (content speed along
    /// the list, positive to the right).
    void OnEndDrag(float releaseSpeed);
    void NextPage();
    void PreviousPage();
    /// The page the list shows or is heading to (0-based).
    int CurrentPage() const;

    /// The number of pages for that many levels: whole pages of perPage, the last one partly
    /// filled.
    static int PageCount(int levelCount, int perPage = kLevelsPerPage);
    /// The levels a page holds on the screen's shape now.
    int LevelsPerPage() const;

private:
    int LevelCount() const;
    /// Makes the pages for the screen's shape and scrolls to the one holding the level
    /// (0-based).
    void SetUpPages(int levelIndex);
    /// The list viewport's width, which a page spans (reference units).
    float PageLength() const;
    void ShowPage(int page);
    std::vector<host::Ref<host::Image>> dotImages_;
    int shownPage_ = -1;
    bool upright_ = false;
    float pageLength_ = 0;
    int perPage_ = kLevelsPerPage;
    bool pagesMade_ = false;
    int firstLevelShown_ = 0;  ///< 0-based, the first level of the page in view
};
