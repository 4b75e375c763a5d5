// The bare SDL programs that the launch benchmark measures the program against: they
// link only SDL2, SDL2_ttf and SQLite, open a window, show the splash's wordmark and
// version with the same face of the same font, and open and read a SQLite file, as the
// program's store is before its first frame; then they tear down as the program does,
// leaving SDL's subsystems to the process's end.
//   bench_bare_splash FONT VERSION FOLDER [same-timeline]
// Plain, the lines are drawn in the first frame shown. With same-timeline the program's
// timeline is kept: the splash fades in from transparent, so a first frame shows the
// background alone and the lines come one display period later, made meanwhile.
#include <SDL.h>
#include <SDL_ttf.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
// The program's display period.
constexpr std::chrono::microseconds DISPLAY_PERIOD(1000000 / 60);

// One line centred on `centreY`, at the size the 540-pixel window gives the splash's type.
struct Line {
    const char* text;
    int size;
    bool bold;
    SDL_Color colour;
    int centreY;
};

// The look's ink and soft ink; display and caption type at half size, the version 64
// reference units above the foot.
Line Wordmark() { return {"Brimvale", 60, true, {0x1F, 0x29, 0x37, 255}, HEIGHT / 2}; }
Line Version(const std::string& version) { return {version.c_str(), 17, false, {0x6B, 0x72, 0x80, 255}, HEIGHT - 47}; }

// The family's second face, as the program draws with.
TTF_Font* OpenFace(const char* fontFile, const Line& line)
{
    TTF_Font* font = TTF_OpenFontIndexRW(SDL_RWFromFile(fontFile, "rb"), 1, line.size, 0);
    if (font) {
        TTF_SetFontStyle(font, line.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    }
    return font;
}

SDL_Rect Place(const SDL_Surface& picture, const Line& line)
{
    return {(WIDTH - picture.w) / 2, line.centreY - picture.h / 2, picture.w, picture.h};
}

// The line's picture, to be drawn at `at` later.
SDL_Texture* Render(SDL_Renderer* renderer, const char* fontFile, const Line& line, SDL_Rect& at)
{
    TTF_Font* font = OpenFace(fontFile, line);
    if (!font) {
        return nullptr;
    }
    SDL_Surface* picture = TTF_RenderUTF8_Blended(font, line.text, line.colour);
    SDL_Texture* texture = picture ? SDL_CreateTextureFromSurface(renderer, picture) : nullptr;
    if (texture) {
        at = Place(*picture, line);
    }
    SDL_FreeSurface(picture);
    TTF_CloseFont(font);
    return texture;
}

bool DrawLine(SDL_Renderer* renderer, const char* fontFile, const Line& line)
{
    SDL_Rect at{};
    SDL_Texture* texture = Render(renderer, fontFile, line, at);
    if (texture) {
        SDL_RenderCopy(renderer, texture, nullptr, &at);
        SDL_DestroyTexture(texture);
    }
    return texture != nullptr;
}

void ClearToBackground(SDL_Renderer* renderer)
{
    SDL_SetRenderDrawColor(renderer, 0xF4, 0xF6, 0xF8, 255);
    SDL_RenderClear(renderer);
}

// The background shown first; the lines are made while it shows and drawn one display
// period after it.
bool ShowOnTheProgramsTimeline(SDL_Renderer* renderer, const char* fontFile, const std::string& version)
{
    ClearToBackground(renderer);
    SDL_RenderPresent(renderer);
    const auto due = std::chrono::steady_clock::now() + DISPLAY_PERIOD;
    const Line lines[] = {Wordmark(), Version(version)};
    SDL_Rect at[2]{};
    SDL_Texture* textures[2] = {
        Render(renderer, fontFile, lines[0], at[0]), Render(renderer, fontFile, lines[1], at[1])};
    const bool made = textures[0] && textures[1];
    std::this_thread::sleep_until(due);
    ClearToBackground(renderer);
    for (int i = 0; i < 2; ++i) {
        if (textures[i]) {
            SDL_RenderCopy(renderer, textures[i], nullptr, &at[i]);
            SDL_DestroyTexture(textures[i]);
        }
    }
    SDL_RenderPresent(renderer);
    return made;
}

} // namespace

int main(int argc, char** argv)
{
    const bool sameTimeline = argc == 5 && std::string(argv[4]) == "same-timeline";
    if ((argc != 4 && !sameTimeline) || SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow(
        "bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WIDTH, HEIGHT, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (window && !renderer) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        return 1;
    }
    sqlite3* db = nullptr;
    sqlite3_open((std::string(argv[3]) + "/bare.db").c_str(), &db);
    sqlite3_exec(db, "create table if not exists t(a); select count(*) from t", nullptr, nullptr, nullptr);
    const std::string version = std::string("v") + argv[2];
    if (sameTimeline) {
        if (!ShowOnTheProgramsTimeline(renderer, argv[1], version)) {
            return 1;
        }
    } else {
        ClearToBackground(renderer);
        if (!DrawLine(renderer, argv[1], Wordmark()) || !DrawLine(renderer, argv[1], Version(version))) {
            return 1;
        }
        SDL_RenderPresent(renderer);
    }
    sqlite3_close(db);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return 0;
}
