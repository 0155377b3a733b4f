#pragma once

#include <vector>

#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "menus/level_item.h"

/// One page of the level selection (the list's page template "LevelTab"): its level
/// buttons in order, filled by the designer; the page size is their count.
class LevelTab : public host::Behaviour {
public:
    std::vector<host::Ref<LevelItem>> levelItems;

    const std::vector<host::Ref<LevelItem>>& LevelItems() const { return levelItems; }
    /// Called once on a new page; a page needs no set-up of its own.
    void Init() {}
};
