#pragma once

// Design files as a user keeps them, byte for byte, for the tests that open one.

// A nine-cell design named Quillwing, size 150: panel 4T red, every other panel white.
inline constexpr char kQuillwingFile[] = "9-cell canopy\r\n"
                                         "Name: Quillwing\r\n"
                                         "Size: 150\r\n"
                                         "Links: \r\n"
                                         "Lines: \r\n"
                                         "Comment: 0\r\n"
                                         "\r\n"
                                         "\r\n"
                                         "  Top:\r\n"
                                         "4T: RED\r\n";
