#pragma once

#include <string>
#include <vector>

class GameObject;

// The visible labels under `root` that still read in English while another language is
// in use: each is "path: text" for a label whose whole text is the English wording of a
// text id that reads otherwise in the current language.
std::vector<std::string> EnglishLeftovers(const GameObject& root);
