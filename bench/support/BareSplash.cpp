// The bare SDL program that the launch benchmark measures the program against: it
// links only SDL2, SDL2_ttf and SQLite, opens a window, shows the splash's wordmark and
// version once with the same face of the same font, and opens and reads a SQLite file,
// as the program's store is before its first frame; then it tears down as the program
// does, leaving SDL's subsystems to the process's end.
//   bench_bare_splash FONT VERSION FOLDER
#include <SDL.h>
#include <SDL_ttf.h>
#include <sqlite3.h>

#include <string>

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

// One line centred on `centreY`, at the size the 540-pixel window gives the splash's type.
bool DrawLine(
    SDL_Renderer* renderer, const char* fontFile, const char* text, int size, bool bold, SDL_Color colour, int centreY)
{
    // The program draws with the family's second face.
    TTF_Font* font = TTF_OpenFontIndexRW(SDL_RWFromFile(fontFile, "rb"), 1, size, 0);
    if (!font) {
        return false;
    }
    TTF_SetFontStyle(font, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, text, colour);
    SDL_Texture* texture = line ? SDL_CreateTextureFromSurface(renderer, line) : nullptr;
    if (texture) {
        const SDL_Rect at{(WIDTH - line->w) / 2, centreY - line->h / 2, line->w, line->h};
        SDL_RenderCopy(renderer, texture, nullptr, &at);
        SDL_DestroyTexture(texture);
    }
    SDL_FreeSurface(line);
    TTF_CloseFont(font);
    return texture != nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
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
    // The look's background, ink and soft ink; display and caption type at half size,
    // the version 64 reference units above the foot.
    SDL_SetRenderDrawColor(renderer, 0xF4, 0xF6, 0xF8, 255);
    SDL_RenderClear(renderer);
    const std::string version = std::string("v") + argv[2];
    if (!DrawLine(renderer, argv[1], "Brimvale", 60, true, {0x1F, 0x29, 0x37, 255}, HEIGHT / 2) ||
        !DrawLine(renderer, argv[1], version.c_str(), 17, false, {0x6B, 0x72, 0x80, 255}, HEIGHT - 47)) {
        return 1;
    }
    SDL_RenderPresent(renderer);
    sqlite3_close(db);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return 0;
}
