// Patterns and texts with whether like() matches them, the same on every
// engine.
#pragma once

struct LikeCase {
    const char *pattern, *text;
    bool match;
};

inline constexpr LikeCase kLikeCases[] = {
    {"*alien*", "Aliens", true},
    {"al?en", "ALIEN", true},
    {"al?en", "allien", false},
    {"50%", "50%", true},
    {"50%", "500", false},
    {"a_b", "a_b", true},
    {"a_b", "axb", false},
    {"*", "", true},
    {"R#", "R2", true},
    {"R#", "RX", false},
    {"[*]*", "*star", true},
    {"[*]*", "star", false},
    {"\xC3\xA9*", "\xC3\x89mile", true},
    {"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    {"\xC3\xBF*", "\xC5\xB8vonne", true},
    {"\xC5\xB8", "\xC5\xB9", false}, // y and z with marks
    {"\u03C9mega*", "\u03A9MEGA \u0416anr", true},
    {"*\u0436*", "\u0416", true}, // Greek, Cyrillic
    {"\u03C3", "\u03C2", true},
    {"\u03C3", "\u03C4", false}, // final sigma
    {"a.c", "abc", false},
    {"(x)+", "(x)+", true},
    {"[a]b", "ab", true},
};
