/*
 * Turns stored DES blocks into readable bytes kept in three global buffers. A caller first packs
 * the raw file contents into one struct with MakeAboutCipherData, which checks their sizes, and
 * then hands it to DecipherAboutTexts, which fills the buffers. The cipher functions are looked up
 * at run time, so both pointers are tested before the key is used.
 */
#include "about/AboutTexts.h"

#include <cstring>
#include <dlfcn.h>
#include <openssl/des.h>

unsigned char aboutText1[64];
unsigned char aboutText2[64];
unsigned char aboutText3[64];

namespace {

// The two DES routines, from libcrypto loaded the first time they are needed.
struct DesRoutines {
    decltype(&DES_set_key_unchecked) setKey = nullptr;
    decltype(&DES_ecb_encrypt) ecbEncrypt = nullptr;
};

const DesRoutines &Des()
{
    // The lookup runs once and its result is kept, a failed one too: a library that was missing on
    // the first call is not tried again. The handle is not closed, so the two pointers stay valid.
    static const DesRoutines routines = [] {
        DesRoutines found;
        if (void *library = dlopen(TOVRILA_CRYPTO_SONAME, RTLD_NOW | RTLD_LOCAL)) {
            found.setKey =
                reinterpret_cast<decltype(&DES_set_key_unchecked)>(dlsym(library, "DES_set_key_unchecked"));
            found.ecbEncrypt =
                reinterpret_cast<decltype(&DES_ecb_encrypt)>(dlsym(library, "DES_ecb_encrypt"));
        }
        return found;
    }();
    return routines;
}

void decipherText(DES_key_schedule &schedule, const unsigned char *cipher, std::size_t bytes,
                  unsigned char *buffer)
{
    // Takes whole blocks only: 24 bytes give offsets 0, 8 and 16. A length that is no multiple of
    // 8 would make the last copy read past the end of the cipher.
    for (std::size_t offset = 0; offset < bytes; offset += 8) {
        DES_cblock block;
        std::memset(block, 0, sizeof block);
        std::memcpy(block, cipher + offset, sizeof block);
        DES_cblock plain;
        Des().ecbEncrypt(&block, &plain, &schedule, DES_DECRYPT);
        std::memcpy(buffer + offset, plain, sizeof plain);
    }
}

bool copyExact(std::string_view bytes, unsigned char *target, std::size_t size)
{
    // A shorter input would be read past its end, a longer one cut.
    if (bytes.size() != size) {
        return false;
    }
    std::memcpy(target, bytes.data(), size);
    return true;
}

} // namespace

int DecipherAboutTexts(const AboutCipherData &data)
{
    // Without libcrypto (the package depends on it) the texts stay empty.
    if (!Des().setKey || !Des().ecbEncrypt)
        return 0;
    DES_cblock key;
    std::memcpy(key, data.key, sizeof key);
    DES_key_schedule schedule;
    Des().setKey(&key, &schedule);

    decipherText(schedule, data.text1, sizeof data.text1, aboutText1);
    decipherText(schedule, data.text2, sizeof data.text2, aboutText2);
    decipherText(schedule, data.text3, sizeof data.text3, aboutText3);
    return 0;
}

std::optional<AboutCipherData> MakeAboutCipherData(std::string_view key, std::string_view text1,
                                                   std::string_view text2, std::string_view text3)
{
    AboutCipherData data{};
    if (copyExact(key, data.key, sizeof data.key) && copyExact(text1, data.text1, sizeof data.text1) &&
        copyExact(text2, data.text2, sizeof data.text2) && copyExact(text3, data.text3, sizeof data.text3)) {
        return data;
    }
    return std::nullopt;
}
