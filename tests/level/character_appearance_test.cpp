/*
 * Builds a hero with a skin component and a weapon component and checks which sprite library and
 * sprites they end up showing. The fixture holds a selected and a trial slot for each; every
 * StartLevel makes a new hero from them and repoints library, blade and smashEnd at it, so
 * assertions read the latest hero. PlayerPrefs keys must be set before StartLevel, because that is
 * when the trial is chosen and the keys are used up. The last test is separate and loads another
 * scene to see whether the game controller's object is still there.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game_state/equipment.h"
#include "game_state/game_constant.h"
#include "game_state/weapon.h"
#include "host/data/resources.h"
#include "host/platform/player_prefs.h"
#include "host/render/sprite_renderer.h"
#include "host/render/sprite_skin.h"
#include "level/game_controller.h"
#include "level/vonk_character_skin.h"
#include "level/vonk_character_weapon.h"
#include "support/saved_data_fixture.h"

namespace {

std::shared_ptr<RealTimeEquipment> SkinSlot(const std::string& asset) {
    auto slot = std::make_shared<RealTimeEquipment>();
    slot->model->SetAsset(
        std::make_shared<host::SpriteLibraryAsset>("Equipment/Skin/" + asset, asset + ".svg"));
    return slot;
}

// Each sprite is named after its weapon and part, so WeaponSlot("axe") yields "axe/fx_smash_end"
// and an assertion can tell a wrong weapon from a wrong renderer.
std::shared_ptr<Weapon> WeaponSlot(const std::string& name) {
    auto slot = std::make_shared<Weapon>();
    auto sprite = [&](const std::string& part) {
        return std::make_shared<host::Sprite>(name + "/" + part, part + ".svg");
    };
    // The order matters: the replacement test expects these entries to land on sprweapon, fx,
    // fx_end, fx_smash and fx_smash_end in turn.
    slot->model->sprWeapon = {sprite("weapon"), sprite("fx"), sprite("fx_end"), sprite("fx_smash"),
                              sprite("fx_smash_end")};
    return slot;
}

class CharacterAppearanceTest : public SavedDataTest {
protected:
    /// A level start: the hero with both appearance components, after its first frame.
    void StartLevel() {
        host::GameObject* hero = host::CreateGameObject("Hero");
        // The hero stays inactive until every slot and renderer is assigned, so activation finds
        // the references in place.
        hero->SetActive(false);
        auto* skin = hero->AddComponent<Vonk_CharacterSkin>();
        skin->spriteLibrary = library = hero->AddComponent<host::SpriteLibrary>();
        skin->realTimeSelectSkin = selectedSkin;
        skin->realTimeTrySkin = trialSkin;
        auto* weapon = hero->AddComponent<Vonk_CharacterWeapon>();
        weapon->weapon = selectedWeapon;
        weapon->weaponTry = trialWeapon;
        for (auto* slot : {&weapon->sprweapon, &weapon->fx, &weapon->fx_end, &weapon->fx_smash,
                           &weapon->fx_smash_end})
            *slot = host::CreateGameObject("Part", hero)->AddComponent<host::SpriteRenderer>();
        blade = weapon->sprweapon.get();
        smashEnd = weapon->fx_smash_end.get();
        hero->SetActive(true);
        Frames(1);
    }
    std::string Worn() const {
        return library->spriteLibraryAsset() ? library->spriteLibraryAsset()->name : "";
    }

    std::shared_ptr<RealTimeEquipment> selectedSkin = SkinSlot("selected");
    std::shared_ptr<RealTimeEquipment> trialSkin = SkinSlot("trial");
    std::shared_ptr<Weapon> selectedWeapon = WeaponSlot("sword");
    std::shared_ptr<Weapon> trialWeapon = WeaponSlot("axe");
    host::SpriteLibrary* library = nullptr;
    host::SpriteRenderer* blade = nullptr;
    host::SpriteRenderer* smashEnd = nullptr;
};

}  // namespace

TEST_F(CharacterAppearanceTest, TrialsAreWornForOneLevelStartOnly) {
    struct Case {
        const char* name;
        bool trySkin;
        bool tryWeapon;
    };
    // Skin and weapon vary independently: in the "skin" case the library is the trial one while
    // the blade must still be "sword/weapon".
    for (const Case c : {Case{"neither", false, false}, Case{"skin", true, false},
                         Case{"weapon", false, true}, Case{"both", true, true}}) {
        SCOPED_TRACE(c.name);
        if (c.trySkin) host::PlayerPrefs::SetInt(GameConstant::TrySkin, 1);
        if (c.tryWeapon)
            host::PlayerPrefs::SetString(GameConstant::TryWeapon, "");  // only presence counts

        StartLevel();
        EXPECT_EQ(Worn(), c.trySkin ? "Equipment/Skin/trial" : "Equipment/Skin/selected");
        EXPECT_EQ(blade->sprite->name, c.tryWeapon ? "axe/weapon" : "sword/weapon");
        EXPECT_EQ(smashEnd->sprite->name, c.tryWeapon ? "axe/fx_smash_end" : "sword/fx_smash_end");
        // Both keys are gone after one start, which is what lets the second start fall back and
        // the next case begin without leftovers.
        EXPECT_FALSE(host::PlayerPrefs::HasKey(GameConstant::TrySkin));
        EXPECT_FALSE(host::PlayerPrefs::HasKey(GameConstant::TryWeapon));

        StartLevel();  // the replay of the same level is back to the selection
        EXPECT_EQ(Worn(), "Equipment/Skin/selected");
        EXPECT_EQ(blade->sprite->name, "sword/weapon");
    }
}

TEST_F(CharacterAppearanceTest, ReplacingTheWeaponPutsEachPictureOnItsRenderer) {
    StartLevel();
    // The renderers sit on children of the hero, so the weapon component is found one level up
    // from the blade.
    auto* weapon = blade->gameObject()->transform.parent()->GetComponent<Vonk_CharacterWeapon>();
    weapon->ReplaceWeapon(*trialWeapon);
    // The level-start test looks at the first and last renderer only; this list also catches a
    // swap among the three in the middle.
    const std::pair<host::SpriteRenderer*, const char*> expected[] = {
        {weapon->sprweapon.get(), "axe/weapon"},
        {weapon->fx.get(), "axe/fx"},
        {weapon->fx_end.get(), "axe/fx_end"},
        {weapon->fx_smash.get(), "axe/fx_smash"},
        {weapon->fx_smash_end.get(), "axe/fx_smash_end"},
    };
    for (const auto& [renderer, name] : expected) EXPECT_EQ(renderer->sprite->name, name);
}

TEST_F(CharacterAppearanceTest, AnOfferedSkinIsWornAtOnceAndAnEmptyOfferChangesNothing) {
    StartLevel();
    auto* skin = library->gameObject()->GetComponent<Vonk_CharacterSkin>();
    skin->ReplaceSkin(SkinSlot("offered")->model);
    EXPECT_EQ(Worn(), "Equipment/Skin/offered");
    skin->ReplaceSkin(nullptr);
    EXPECT_EQ(Worn(), "Equipment/Skin/offered");
}

TEST_F(CharacterAppearanceTest, GameControllerSurvivesSceneChanges) {
    host::SceneManager::AddToBuild("Next", [](host::Scene&) {});
    host::GameObject* go = host::CreateGameObject("GameController");
    go->AddComponent<GameController>()->InitComponent();
    // The Ref is tested after the load to learn whether the object still exists, which a raw
    // pointer could not show.
    host::Ref<host::GameObject> kept(go);
    host::SceneManager::LoadScene("Next");
    Frames(2);
    EXPECT_TRUE(kept);
}
