/*
 * Generates an Ed25519 key with OpenSSL, hands out its public half as base64 and signs whole
 * files. The constructor throws rather than leave a null key, so the other methods use m_key
 * unchecked.
 */
#include "support/SigningKey.h"

#include "support/TempDir.h"

#include <openssl/evp.h>

#include <stdexcept>
#include <vector>

namespace testsupport {

SigningKey::SigningKey() {
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    if (context == nullptr || EVP_PKEY_keygen_init(context) != 1 || EVP_PKEY_keygen(context, &m_key) != 1) {
        // Freeing a null context does nothing, so one branch serves all three failures.
        EVP_PKEY_CTX_free(context);
        throw std::runtime_error("no Ed25519 key");
    }
    EVP_PKEY_CTX_free(context);
}

SigningKey::~SigningKey() {
    EVP_PKEY_free(m_key);
}

std::string SigningKey::publicKeyBase64() const {
    unsigned char raw[32];
    std::size_t length = sizeof raw;
    EVP_PKEY_get_raw_public_key(m_key, raw, &length);
    // Base64 turns each started group of 3 bytes into 4 characters: 32 bytes give 4 * 11 = 44,
    // plus one for the NUL that EVP_EncodeBlock adds but does not count.
    std::vector<unsigned char> text(4 * ((length + 2) / 3) + 1);
    const int written = EVP_EncodeBlock(text.data(), raw, static_cast<int>(length));
    return std::string(reinterpret_cast<const char*>(text.data()), static_cast<std::size_t>(written));
}

void SigningKey::signFile(const std::string& file) const {
    const std::string bytes = readFile(file);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    std::vector<unsigned char> signature(64);
    std::size_t length = signature.size();
    // Ed25519 does its own hashing, so the digest stays null and the whole message goes in one
    // call.
    const bool signedOk =
        context != nullptr && EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_key) == 1 &&
        EVP_DigestSign(context, signature.data(), &length,
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == 1;
    EVP_MD_CTX_free(context);
    if (!signedOk) {
        throw std::runtime_error("signing failed");
    }
    writeFile(file + ".sig", std::string(reinterpret_cast<const char*>(signature.data()), length));
}

} // namespace testsupport
