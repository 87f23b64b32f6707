// The story screen's fifteen lines: a title and three paragraphs. Each
// paragraph's first line is drawn indented (at most 35 characters), the
// others from the left margin (at most 38); the title is centred.
#pragma once

inline constexpr int StoryLineCount = 15;

inline constexpr const char* StoryLineTexts[StoryLineCount] = {
    "DEEP GUNK BURROW",
    "Pela was mapping the old caves",
    "under the hills when the floor gave",
    "way. A dozen small blue hands caught",
    "her, and a dozen small blue voices",
    "cheered: the Gunks had a visitor at",
    "last, and they meant to keep her.",
    "Their burrow runs deep, and every",
    "cavern is a puzzle of walls and",
    "doorways, full of Gunks who only",
    "want to hug, bounce and tag along.",
    "A Gunk's hug is sticky, though: one",
    "touch and she is back at the start.",
    "Armed with her four tools, Pela",
    "sets out for the sunlight. Good luck!",
};
