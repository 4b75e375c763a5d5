#pragma once

#include <string>
#include <vector>

class GameObject;

// The lines of the visible labels under `root`, as drawn at the window's scale, that
// start with a closing mark or small kana or end with an opening mark: "path: line".
std::vector<std::string> BadLineBreaks(const GameObject& root);
