#pragma once

#include <string>

#include "localisation/EnumLanguageSetting.h"

// The addresses the home screens send the player to. They are the operator's, so they
// live in the configuration ("links.*"), never in code.
class HomeLinks {
public:
    // The store page that a forced update sends the player to.
    static std::string StorePage();
    // The support address of the home screen's contact button, as a mail link.
    static std::string ContactMail();
    // The tutorial video: the Japanese one for Japanese, the English one for the rest.
    static std::string TutorialVideo(EnumLanguageSetting language);
};
