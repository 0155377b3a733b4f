// Touches every library the browser build links, draws one frame and says what it found on
// stdout (the page's console), ending with "probe ok" when all of them answered.
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <box2d/box2d.h>
#include <emscripten.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sodium.h>
#include <sqlite3.h>

namespace {

// These are globals because the main loop calls Frame without arguments. The label stays null if
// the font or the text could not be made.
SDL_Renderer* renderer = nullptr;
SDL_Texture* label = nullptr;
int frames = 0;

bool Check(bool ok, const std::string& what) {
    // Hands the result back so that callers can write Check(...) && ok: with Check on the left,
    // each check runs and prints even after an earlier one failed.
    std::printf("probe: %s %s\n", what.c_str(), ok ? "ok" : "FAILED");
    return ok;
}

double FallAfterOneSecond() {
    b2World world(b2Vec2(0.0F, -10.0F));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&def);
    b2CircleShape shape;
    shape.m_radius = 0.5F;
    body->CreateFixture(&shape, 1.0F);
    // Sixty steps of 1/60 second make one second. Stepped this way the fall is 10 * 1830 / 3600,
    // about 5.08, a little over the exact 5.
    for (int i = 0; i < 60; ++i) world.Step(1.0F / 60.0F, 8, 3);
    return -body->GetPosition().y;
}

int SqliteSum() {
    sqlite3* db = nullptr;
    // Starts at -1 so that a failure at any step can't pass for the expected 2 + 40 = 42.
    int sum = -1;
    if (sqlite3_open(":memory:", &db) == SQLITE_OK &&
        sqlite3_exec(db, "create table t(v); insert into t values (2), (40);", nullptr, nullptr,
                     nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "select sum(v) from t", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            sum = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return sum;
}

void Frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN)
            std::printf("probe: pointer down\n");
    }
    SDL_SetRenderDrawColor(renderer, 40, 120, 200, 255);
    SDL_RenderClear(renderer);
    if (label != nullptr) {
        SDL_Rect at{40, 40, 0, 0};
        SDL_QueryTexture(label, nullptr, nullptr, &at.w, &at.h);
        SDL_RenderCopy(renderer, label, nullptr, &at);
    }
    SDL_RenderPresent(renderer);
    // The second frame, not the first, shows that the loop keeps calling; testing for equality
    // prints this once.
    if (++frames == 2) std::printf("probe: frames running\n");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"probe"};
    std::string greeting = "hello";
    std::string dataDir;
    app.add_option("--greeting", greeting);
    app.add_option("--data-dir", dataDir);
    CLI11_PARSE(app, argc, argv);

    bool ok = Check(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) == 0, "SDL_Init");
    SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 640, 360, SDL_WINDOW_RESIZABLE);
    renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    ok = Check(renderer != nullptr, "window and renderer") && ok;
    ok = Check(TTF_Init() == 0, "TTF_Init") && ok;
    TTF_Font* font = TTF_OpenFont("/assets/fonts/Quicksand-Bold.ttf", 32);
    ok = Check(font != nullptr, "font from the preloaded data") && ok;
    if (font != nullptr && renderer != nullptr) {
        SDL_Surface* text = TTF_RenderUTF8_Blended(font, fmt::format("{} {}", greeting, 42).c_str(),
                                                   SDL_Color{255, 255, 255, 255});
        label = text != nullptr ? SDL_CreateTextureFromSurface(renderer, text) : nullptr;
        // The texture has its own copy of the pixels, so the surface can go; SDL accepts a null
        // here.
        SDL_FreeSurface(text);
    }
    ok = Check(label != nullptr, "text drawn") && ok;
    ok = Check((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0, "IMG_Init png") && ok;
    SDL_version mixer = *Mix_Linked_Version();
    ok = Check(mixer.major == 2,
               fmt::format("SDL_mixer {}.{}.{}", mixer.major, mixer.minor, mixer.patch)) &&
         ok;
    double fall = FallAfterOneSecond();
    ok = Check(fall > 4.0 && fall < 6.0, fmt::format("box2d fall {:.2f}", fall)) && ok;
    ok = Check(SqliteSum() == 42, "sqlite") && ok;
    unsigned char hash[crypto_generichash_BYTES];
    // sodium_init returns 1 when already initialised, so only a negative result is a failure. The
    // 4 leaves out the terminating zero, and the null key of length 0 asks for an unkeyed hash.
    ok = Check(sodium_init() >= 0 &&
                   crypto_generichash(hash, sizeof hash,
                                      reinterpret_cast<const unsigned char*>("vonk"), 4, nullptr,
                                      0) == 0,
               "sodium") &&
         ok;
    std::FILE* saved = std::fopen((dataDir + "/probe.txt").c_str(), "w");
    // The chain keeps fputs and fclose away from a null file. The result of fclose counts because
    // buffered data may fail to be written only then.
    ok = Check(saved != nullptr && std::fputs("saved", saved) >= 0 && std::fclose(saved) == 0,
               "a file in " + dataDir) &&
         ok;
    ok = Check(nlohmann::json::parse(R"({"coins": 42})").at("coins") == 42, "json") && ok;
    std::printf("probe %s\n", ok ? "ok" : "FAILED");
    // With the last argument 0 this call returns, so main ends while the browser goes on calling
    // Frame; the 0 for the rate leaves the timing to the browser. The verdict above therefore
    // covers only the checks in main.
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
