// Enciphers the three About texts with single DES in ECB mode and writes the key and the three
// ciphertexts into the folder given as argv[1]. The program itself holds neither key nor texts: it
// deciphers these files when the About box opens.

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <openssl/des.h>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::array<unsigned char, 8> kKey{0x4B, 0x7A, 0x19, 0xE3, 0x62, 0xD0, 0x8F, 0x35};

struct AboutText {
    const char *fileName;
    std::size_t bytes; // a whole number of DES blocks
    std::string_view utf8;
};

// The second and third texts fill their blocks exactly; the About box ends them at the zero that
// follows in its 64-byte buffer.
constexpr std::array<AboutText, 3> kTexts{{
    {"text1.des", 24, "Tovrila 1.0"},
    {"text2.des", 32, "Цвета ткани купола перед заказом"},
    {"text3.des", 16, "(c) 2026 Tovrila"},
}};

// Only ASCII and the Russian letters are needed; anything else is refused rather than guessed.
std::optional<std::string> toWindows1251(std::string_view utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        if ((lead & 0xE0) != 0xC0 || i + 1 >= utf8.size()) {
            return std::nullopt;
        }
        const auto trail = static_cast<unsigned char>(utf8[i + 1]);
        if ((trail & 0xC0) != 0x80) {
            return std::nullopt;
        }
        const unsigned code = (lead & 0x1Fu) << 6 | (trail & 0x3Fu);
        if (code >= 0x410 && code <= 0x44F) {
            out.push_back(static_cast<char>(0xC0 + (code - 0x410)));
        } else if (code == 0x401) {
            out.push_back(static_cast<char>(0xA8));
        } else if (code == 0x451) {
            out.push_back(static_cast<char>(0xB8));
        } else {
            return std::nullopt;
        }
        i += 2;
    }
    return out;
}

bool writeFile(const std::string &path, const unsigned char *data, std::size_t size)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(file);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_about_texts OUTPUT_FOLDER\n";
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";

    DES_cblock key;
    std::memcpy(key, kKey.data(), sizeof key);
    DES_key_schedule schedule;
    DES_set_key_unchecked(&key, &schedule);

    if (!writeFile(folder + "about.key", kKey.data(), kKey.size())) {
        std::cerr << "make_about_texts: cannot write " << folder << "about.key\n";
        return 1;
    }
    for (const AboutText &text : kTexts) {
        const std::optional<std::string> plain = toWindows1251(text.utf8);
        std::array<unsigned char, 32> padded{};
        if (text.bytes % 8 != 0 || text.bytes > padded.size() || !plain || plain->size() > text.bytes) {
            std::cerr << "make_about_texts: " << text.fileName << " does not fit " << text.bytes
                      << " Windows-1251 bytes\n";
            return 1;
        }
        std::memcpy(padded.data(), plain->data(), plain->size());
        std::array<unsigned char, 32> cipher{};
        for (std::size_t offset = 0; offset < text.bytes; offset += 8) {
            DES_cblock in;
            DES_cblock out;
            std::memcpy(in, padded.data() + offset, 8);
            DES_ecb_encrypt(&in, &out, &schedule, DES_ENCRYPT);
            std::memcpy(cipher.data() + offset, out, 8);
        }
        if (!writeFile(folder + text.fileName, cipher.data(), text.bytes)) {
            std::cerr << "make_about_texts: cannot write " << folder << text.fileName << "\n";
            return 1;
        }
    }
    return 0;
}
