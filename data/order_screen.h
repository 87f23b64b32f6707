// Content of the ordering screen shown when the game ends: the game's
// title, a fictional order number, and the body text, 25 rows of 80
// columns. The title's first word stands at row 0, column 44 (4
// characters), the rest with its mark at column 49 (15 characters, a
// question mark after it); the number at row 3, column 32 (16 characters).
#pragma once

inline constexpr const char* OrderTitleFirstWord = "DEEP";
inline constexpr const char* OrderTitleRest = "GUNK BURROW(tm)";
// A made-up number in the range set aside for fiction.
inline constexpr const char* OrderPhoneNumber = "1-555-010-4865  ";

inline constexpr const char* OrderScreenRows[25] = {
    "                 Have you ordered a copy of DEEP GUNK BURROW(tm)                ",
    "                                                                                ",
    "                                      NO?                                       ",
    "                           Dial 1-555-010-4865   NOW!                           ",
    "                                                                                ",
    "                           What are you waiting for?                            ",
    "                               Print ORDER.FRM...                               ",
    "                           They're still out there.                             ",
    "                                                                                ",
    "           Every night the Gunks toss another traveller in a blanket,           ",
    "           bouncing them higher and higher under the quiet hills.               ",
    "           Only you can lead Pela through the caverns below, past               ",
    "           every wall and doorway, and put a stop to the blanket                ",
    "           tossing for good.                                                    ",
    "                                                                                ",
    "           And who knows what the Gunks will dream up next? Mazes of            ",
    "           jelly? Bouncing bridges? A birthday party in the dark? The           ",
    "           full game has all the answers.                                       ",
    "                                                                                ",
    "                     ORDER YOUR COPY OF SHAREWARE TODAY!                        ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
};
