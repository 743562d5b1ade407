#pragma once

#include <optional>
#include <string_view>

// The three texts of the About box, zero-filled at start. DecipherAboutTexts writes only the first
// 24, 32 and 16 bytes, so each text ends at its first zero, at the latest right after its blocks.
extern unsigned char aboutText1[64];
extern unsigned char aboutText2[64];
extern unsigned char aboutText3[64];

// The DES key and the stored ciphertexts, each a whole number of 8-byte blocks.
struct AboutCipherData {
    unsigned char key[8];
    unsigned char text1[24];
    unsigned char text2[32];
    unsigned char text3[16];
};

// Deciphers the three texts into their buffers, block by block, with single DES in ECB mode. The key
// schedule is built unchecked, so parity and weak keys are accepted. Always returns 0. libcrypto is
// loaded on the first call; were it missing, the texts would stay empty.
int DecipherAboutTexts(const AboutCipherData &data);

// Takes the contents of the four stored files; nullopt when one of them has the wrong size.
std::optional<AboutCipherData> MakeAboutCipherData(std::string_view key, std::string_view text1,
                                                   std::string_view text2, std::string_view text3);
