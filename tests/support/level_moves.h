#pragma once

#include <cstdio>
#include <fstream>
#include <string>

/// The timed moves of level n's replay (its waits and comments left out).
inline std::string LevelMoves(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "/levels/level%02d.replay", level);
    std::ifstream in(std::string(VONK_ASSETS_DIR) + name);
    std::string moves, line;
    while (std::getline(in, line))
        if (line.rfind("wait ", 0) != 0 && !line.empty() && line[0] != '#') moves += line + "\n";
    return moves;
}
