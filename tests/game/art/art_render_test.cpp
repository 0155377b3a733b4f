#include <map>
#include <string>

#include "art_fixture.h"
#include "host/animation/animator.h"

namespace {

/// Every skin and every weapon drawn on the hero through the skinning component, offscreen:
/// no two may give the same picture.
TEST_F(ArtTest, EverySkinAndEveryWeaponDrawsItsOwnPicture) {
    OpenCamera(160, 2.6f);
    HeroLook look;
    look.skin = tables.costumes->skins.front()->asset();
    look.weapon = tables.weapons->weapons.front()->sprWeapon;
    host::GameObject* hero = host::Instantiate(HeroRigPrefab(look));
    auto* animator = hero->GetComponent<host::Animator>();
    std::map<std::uint64_t, std::string> pictures;
    auto expectNew = [&](const std::string& what) {
        const std::uint64_t hash = DrawHash();
        const auto [it, fresh] = pictures.emplace(hash, what);
        EXPECT_TRUE(fresh) << what << " looks exactly like " << it->second;
    };

    const std::uint64_t blank = [&] {
        hero->SetActive(false);
        const std::uint64_t h = DrawHash();
        hero->SetActive(true);
        return h;
    }();
    pictures.emplace(blank, "an empty frame");

    animator->Play(HeroState::Idle);
    for (const auto& skin : tables.costumes->skins) {
        DressHeroSkin(*hero, skin->asset());
        expectNew("skin " + skin->assetName);
    }
    // Mid-swing, so that the blade and its slash both show.
    DressHeroSkin(*hero, look.skin);
    animator->Play(HeroState::Attack, 0.4f);
    for (size_t i = 0; i < tables.weapons->weapons.size(); ++i) {
        DressHeroWeapon(*hero, tables.weapons->weapons[i]->sprWeapon);
        expectNew("weapon " + std::to_string(i));
    }
    EXPECT_EQ(log.Count(host::LogLevel::Warning, ""), 0)
        << "no missing part, file or animated child";
}

}  // namespace
