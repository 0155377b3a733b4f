#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "host/platform/preferences.h"
#include "host/platform/preferences_factory.h"
#include "support/level_moves.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

using Json = nlohmann::json;

/// A window shape, with a notch cut from it or not ("" for none).
struct WindowShape {
    const char* name;
    int width;
    int height;
    const char* safeArea;
    /// Checked under the sanitizers too: a few shapes take every way through the layout code
    /// (narrow and wide landscape, upright, notched); the plain build checks every shape.
    bool sanitized = false;
};

std::vector<WindowShape> ShapesToCheck() {
    const WindowShape all[] = {
        {"hd", 1280, 720, ""},
        {"full_hd", 1920, 1080, ""},
        {"phone_20_9", 2400, 1080, ""},
        {"phone_21_9", 2520, 1080, ""},
        {"ultrawide_21_9", 2560, 1080, ""},
        {"tablet_4_3", 1024, 768, "", true},
        {"short_wide", 1700, 650, ""},
        {"upright_small", 600, 900, ""},
        {"upright_phone", 1080, 1920, ""},
        {"phone_20_9_notched", 2400, 1080, "120,0,120,0", true},
        {"upright_phone_notched", 1080, 1920, "0,110,0,60", true},
    };
    std::vector<WindowShape> shapes;
    for (const WindowShape& shape : all) {
#ifdef VONK_SANITIZED
        if (!shape.sanitized) continue;
#endif
        shapes.push_back(shape);
    }
    return shapes;
}

/// One screen of the game and the way to it.
struct Screen {
    const char* name;
    std::string options;
    std::string replay;
    /// Objects under this path must be among the reachable buttons: the screen is up.
    const char* shows;
    /// The hearts saved before the run (none saved when negative).
    int hearts = -1;
    /// At 16:9 and wider, each button of the screen below that shows under the dim lies
    /// wholly under the popup's panel or wholly beside it: none shows half, level with the
    /// popup's own buttons (a board spans the screen; a smaller panel hides what it cuts).
    bool coversWhole = false;
};

struct Box {
    std::string path;
    double x, y, width, height;
};

Box ReadBox(const Json& entry) {
    return {entry.value("path", ""), entry.at("x").get<double>(), entry.at("y").get<double>(),
            entry.at("width").get<double>(), entry.at("height").get<double>()};
}

/// Whether the two cover a common area (edges that touch do not count).
bool Overlap(const Box& a, const Box& b) {
    constexpr double kSlack = 0.5;  // pixels of rounding
    return std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x) > kSlack &&
           std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y) > kSlack;
}

bool Inside(const Box& inner, const Box& outer) {
    constexpr double kSlack = 0.5;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

std::string Describe(const Box& b) {
    return b.path + " (" + std::to_string(static_cast<int>(b.x)) + "," +
           std::to_string(static_cast<int>(b.y)) + " " + std::to_string(static_cast<int>(b.width)) +
           "x" + std::to_string(static_cast<int>(b.height)) + ")";
}

const std::string kMenuUp =
    "wait scene Main Menu\n0.50 click MainMenuCanvas/PopupDailyReward/Panel/BtnClose\n";

std::vector<Screen> Screens() {
    const std::string menu = "--seconds 4";
    const std::string level = "--seconds 3 --level ";
    // A touch on the screen brings the on-screen controls up.
    const std::string byTouch = "0.50 press right on touch\n0.60 release right on touch\n";
    return {
        {"main menu", menu, kMenuUp, "MainMenuCanvas/BtnPlayNow"},
        {"daily reward", menu, "wait scene Main Menu\n", "MainMenuCanvas/PopupDailyReward/", -1,
         true},
        {"level selection", menu, kMenuUp + "1.50 click MainMenuCanvas/BtnSelectLevels\n",
         "MainMenuCanvas/PopupSelectLevel/", -1, true},
        {"wardrobe", menu, kMenuUp + "1.50 click MainMenuCanvas/BtnSkin\n",
         "MainMenuCanvas/PopupSkin/", -1, true},
        {"wardrobe coin skins", menu,
         kMenuUp + "1.50 click MainMenuCanvas/BtnSkin\n2.50 click MainMenuCanvas/PopupSkin/Panel/"
                   "Tabs/TglCoin\n",
         "MainMenuCanvas/PopupSkin/Panel/Grid/", -1, true},
        {"fortune wheel", menu, kMenuUp + "1.50 click MainMenuCanvas/BtnSpin\n",
         "MainMenuCanvas/PopupSpinWheel/", -1, true},
        {"gifts", menu, kMenuUp + "1.50 click MainMenuCanvas/BtnGift\n",
         "MainMenuCanvas/PopupGift/", -1, true},
        {"settings", menu, kMenuUp + "1.50 click MainMenuCanvas/BtnSetting\n",
         "MainMenuCanvas/PopupSetting/"},
        {"level", level + "1", "wait scene Game Play\n" + byTouch, "GamePlayCanvas/ArrowsGroup/"},
        {"pause", level + "1",
         "wait scene Game Play\n" + byTouch + "1.00 click GamePlayCanvas/BtnPause\n",
         "GamePlayCanvas/PopupPause/"},
        // The run ends a while after the level's last move, on the screen its end shows.
        {"lottery chests", "--level 2", "wait scene Game Play\n" + LevelMoves(2),
         "GamePlayCanvas/PopupLotery/"},
        {"new-skin reward", "--level 3", "wait scene Game Play\n" + LevelMoves(3),
         "GamePlayCanvas/PopupSkinReward/"},
        // Out of hearts, the hero runs into level 2's first walker.
        {"game over", "--seconds 10 --level 2", "wait scene Game Play\n0.50 press right\n",
         "GamePlayCanvas/PopupContinue/", 0},
    };
}

class InterfaceLayoutTest : public testing::TestWithParam<WindowShape> {
protected:
    /// The reachable buttons (and the menu's hero) at the end of a headless run.
    Json Dump(const Screen& screen) {
        const WindowShape& shape = GetParam();
        const std::string id = std::to_string(++runs);
        const auto replay = folder.Path() / ("r" + id + ".replay");
        const auto dump = folder.Path() / ("ui" + id + ".json");
        std::ofstream(replay) << screen.replay;
        const auto data = folder.Path() / ("data" + id);
        if (screen.hearts >= 0)
            host::OpenStores(data).preferences->SetString(
                "PlayerData",
                "{\"levelUnlock\":2,\"live\":" + std::to_string(screen.hearts) + ",\"coin\":0}");
        const std::string cut =
            *shape.safeArea ? std::string(" --safe-area ") + shape.safeArea : std::string();
        const ProgramRun run =
            RunVonk("--headless --now 2026-12-23T10:00:00 --seed 7 --resolution " +
                        std::to_string(shape.width) + "x" + std::to_string(shape.height) + cut +
                        " " + screen.options + " --replay '" + replay.string() + "' --dump-ui '" +
                        dump.string() + "' --data-dir '" + data.string() + "'",
                    folder.Path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::ifstream in(dump);
        return Json::parse(in, nullptr, false);
    }
    test::TempFolder folder;
    int runs = 0;
};

}  // namespace

// On every screen, at every window shape from 4:3 to 21:9 and upright, with a notch or not:
// each button a finger can reach lies inside the window and its safe area, none covers
// another, each is big enough to touch, and none hides the main menu's hero. A button is
// big enough at 5 % of the window's shorter side (54 px on a 1080 px phone): the
// landscape layouts give at least 7 %, and a popup shrunk to fit upright about 5.4 %.
TEST_P(InterfaceLayoutTest, ButtonsFitTheWindowAndKeepClearOfEachOther) {
    const WindowShape& shape = GetParam();
    const double shorter = std::min(shape.width, shape.height);
    for (const Screen& screen : Screens()) {
        SCOPED_TRACE(screen.name);
        const Json ui = Dump(screen);
        ASSERT_TRUE(ui.is_object()) << "no interface dump";
        ASSERT_EQ(ui.at("width"), shape.width);
        ASSERT_EQ(ui.at("height"), shape.height);
        const Box window{"window", 0, 0, static_cast<double>(shape.width),
                         static_cast<double>(shape.height)};
        const Box safe = ReadBox(ui.at("safeArea"));
        std::vector<Box> buttons;
        for (const Json& entry : ui.at("widgets")) buttons.push_back(ReadBox(entry));
        EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(),
                                [&](const Box& b) { return b.path.rfind(screen.shows, 0) == 0; }))
            << "nothing of " << screen.shows << " can be touched";
        for (size_t i = 0; i < buttons.size(); ++i) {
            const Box& b = buttons[i];
            EXPECT_TRUE(Inside(b, window)) << Describe(b) << " leaves the window";
            EXPECT_TRUE(Inside(b, safe)) << Describe(b) << " leaves the safe area";
            EXPECT_GE(std::min(b.width, b.height), 0.07 * shorter)
                << Describe(b) << " is too small to touch";
            for (size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(Overlap(b, buttons[j]))
                    << Describe(b) << " overlaps " << Describe(buttons[j]);
        }
        // The focus ring round a selected button leaves every label not its own readable
        // (it may cross a neighbouring button's edge: a row of tabs touch).
        std::vector<Box> labels;
        for (const Json& entry : ui.at("labels")) labels.push_back(ReadBox(entry));
        for (const Json& entry : ui.at("widgets")) {
            if (!entry.contains("ring")) continue;
            const std::string owner = entry.at("path").get<std::string>();
            Box ring = ReadBox(entry.at("ring"));
            ring.path = owner + " ring";
            for (const Box& label : labels)
                EXPECT_TRUE(label.path.rfind(owner + "/", 0) == 0 || !Overlap(ring, label))
                    << Describe(ring) << " covers " << Describe(label);
        }
        // A popup dims the whole window, under a notch too.
        for (const Json& entry : ui.at("dims")) {
            const Box dim = ReadBox(entry);
            EXPECT_TRUE(Inside(window, dim))
                << Describe(dim) << " leaves part of the window bright";
        }
        // A popup's title plate stands clear below the top bar, its panel centred across the
        // safe area.
        for (const Json& entry : ui.value("titles", Json::array())) {
            Box title = ReadBox(entry);
            title.path = "title plate";
            EXPECT_NEAR(title.x + title.width / 2, safe.x + safe.width / 2, 1)
                << Describe(title) << " is off centre";
            // Its own title is the only writing on it.
            for (const Box& label : labels)
                EXPECT_TRUE(label.path.find("/Header/") != std::string::npos ||
                            !Overlap(label, title))
                    << Describe(label) << " runs into " << Describe(title);
            ASSERT_TRUE(ui.contains("topBar"));
            const Box bar = ReadBox(ui.at("topBar"));
            EXPECT_GE(title.y - (bar.y + bar.height), 0.012 * shorter)
                << Describe(title) << " touches " << Describe(bar);
        }
        // No popup's close button lies over a button of the screen it dims, where it would
        // read as that button's.
        for (const Json& entry : ui.at("covered")) {
            const Box under = ReadBox(entry);
            for (const Box& b : buttons)
                EXPECT_TRUE(b.path.find("/BtnClose") == std::string::npos || !Overlap(b, under))
                    << Describe(b) << " lies over " << Describe(under);
        }
        if (screen.coversWhole && shape.width * 9 >= shape.height * 16)
            for (const Json& entry : ui.at("covered")) {
                const double seen = entry.at("seen").get<double>();
                EXPECT_TRUE(seen == 0 || seen == 1)
                    << Describe(ReadBox(entry)) << " shows half beside the panel";
            }
        for (const Json& entry : ui.at("figures")) {
            const Box figure = ReadBox(entry);
            EXPECT_TRUE(Inside(figure, safe)) << Describe(figure) << " leaves the safe area";
            for (const Box& b : buttons)
                EXPECT_FALSE(Overlap(figure, b)) << Describe(b) << " covers " << Describe(figure);
        }
    }
}

// A popup hides only the menu's buttons its panel cuts, with their column: those wholly
// beside it stay in sight under the dim, each on its own, however large the group it is in.
TEST(InterfaceLayout, MenuButtonsWhollyBesideAPopupStayInSight) {
    struct Case {
        const char* screen;
        std::string replay;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"daily reward",
         "wait scene Main Menu\n",
         {"MainMenuCanvas/BtnSkin", "MainMenuCanvas/BtnGift", "MainMenuCanvas/BtnSetting"}},
        {"settings",
         kMenuUp + "1.50 click MainMenuCanvas/BtnSetting\n",
         {"MainMenuCanvas/Preview/BtnPrevious", "MainMenuCanvas/BtnPlayNow",
          "MainMenuCanvas/BtnSpin"}},
    };
    test::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const auto replay = folder.Path() / "r.replay";
        const auto dump = folder.Path() / "ui.json";
        std::ofstream(replay) << c.replay;
        std::filesystem::remove_all(folder.Path() / "data");
        const ProgramRun run = RunVonk(
            "--headless --now 2026-12-23T10:00:00 --seed 7 --resolution 1920x1080 --seconds 4 "
            "--replay '" +
                replay.string() + "' --dump-ui '" + dump.string() + "' --data-dir '" +
                (folder.Path() / "data").string() + "'",
            folder.Path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::ifstream in(dump);
        const Json ui = Json::parse(in, nullptr, false);
        ASSERT_TRUE(ui.is_object());
        for (const std::string& path : c.shown) {
            const auto& covered = ui.at("covered");
            const auto found = std::find_if(covered.begin(), covered.end(), [&](const Json& e) {
                return e.value("path", "") == path;
            });
            ASSERT_NE(found, covered.end()) << path << " is not in sight";
            EXPECT_EQ(found->at("seen").get<double>(), 1) << path;
        }
    }
}

// The pause popup's buttons come in one order however the phone is held: left to right as a
// row, top down as a column.
TEST(InterfaceLayout, PauseButtonsKeepTheirOrderWhenTurned) {
    test::TempFolder folder;
    const auto replay = folder.Path() / "r.replay";
    std::ofstream(replay) << "wait scene Game Play\n0.50 press right on touch\n"
                             "0.60 release right on touch\n1.00 click GamePlayCanvas/BtnPause\n";
    std::vector<std::string> orders[2];
    const char* resolutions[2] = {"1920x1080", "1080x1920"};
    for (int turned = 0; turned < 2; ++turned) {
        SCOPED_TRACE(resolutions[turned]);
        const auto dump = folder.Path() / ("ui" + std::to_string(turned) + ".json");
        const ProgramRun run =
            RunVonk(std::string("--headless --seed 7 --seconds 3 --level 1 --resolution ") +
                        resolutions[turned] + " --replay '" + replay.string() + "' --dump-ui '" +
                        dump.string() + "' --data-dir '" + (folder.Path() / "data").string() + "'",
                    folder.Path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::ifstream in(dump);
        const Json ui = Json::parse(in, nullptr, false);
        ASSERT_TRUE(ui.is_object());
        std::vector<Box> buttons;
        for (const Json& entry : ui.at("widgets")) {
            const Box b = ReadBox(entry);
            if (b.path.rfind("GamePlayCanvas/PopupPause/Panel/Btn", 0) == 0 &&
                b.path.find("BtnClose") == std::string::npos)
                buttons.push_back(b);
        }
        ASSERT_EQ(buttons.size(), 3u);
        std::sort(buttons.begin(), buttons.end(),
                  [&](const Box& a, const Box& b) { return turned ? a.y < b.y : a.x < b.x; });
        for (const Box& b : buttons) orders[turned].push_back(b.path);
    }
    EXPECT_EQ(orders[0], orders[1]);
}

INSTANTIATE_TEST_SUITE_P(EveryWindowShape, InterfaceLayoutTest, testing::ValuesIn(ShapesToCheck()),
                         [](const testing::TestParamInfo<WindowShape>& shape) {
                             return std::string(shape.param.name);
                         });
