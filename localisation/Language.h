#pragma once

// The language of the spoken letters, stored by member name ("Jp", "En", "Cn").
enum class Language : int {
    Jp = 0,
    En = 1,
    Cn = 2,
};
